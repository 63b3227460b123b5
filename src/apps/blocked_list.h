// The blocked auto-start list: a one-line JSON array of package names in the per-user folder
// (disabled_autostart.json).
#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

#include <chrono>
#include <optional>
#include <stdexcept>

// A save that could not complete. The file keeps the names it held before.
class BlockedListError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The list's bytes: ["a", "b"] with ASCII-only JSON escapes, no newline. Names come sorted so
// that equal sets give equal files.
QByteArray encode_blocked_list(const QSet<QString>& names);

// The names held by the file's bytes; nothing when they are not valid text or not JSON. A JSON
// value other than an array reads as no names, and members other than strings are passed over.
std::optional<QSet<QString>> decode_blocked_list(const QByteArray& bytes);

// What is stored at the list's path at one moment.
struct StoredList {
    enum class State { missing, unreadable, invalid, valid };
    State state = State::missing;
    QSet<QString> names;
    QString error;  // why an unreadable file could not be read
};

// Only a regular file is opened; anything else at the path, a link included, is unreadable.
StoredList read_stored_list(const QString& path);

// The set a save writes: the stored names plus `pkg`. A file that exists but cannot be read
// right now must not be replaced, or every name in it would be lost: that save fails instead.
QSet<QString> names_to_save(const StoredList& stored, const QString& pkg);

// How long a save waits for another copy of the program to finish its own save. A save holds
// the lock for a few milliseconds; a copy that holds it this long is stuck.
inline constexpr std::chrono::milliseconds BLOCKED_LIST_LOCK_WAIT{10'000};

// Reading and saving for the per-user folder `data_dir` (nothing when it cannot be formed).
// Each save reads, adds and writes while it holds the lock file disabled_autostart.json.lock
// beside the list, so saves of any number of threads and copies of the program lose no name;
// one that cannot get the lock within `lock_wait` fails. A read takes no lock file: every write
// goes through a temporary file that replaces the list whole, so no reader sees a half-written
// file, and a read never waits for another copy of the program.
QSet<QString> load_blocked_list(const std::optional<QString>& data_dir);
void save_blocked_list(const std::optional<QString>& data_dir, const QString& pkg,
                       std::chrono::milliseconds lock_wait = BLOCKED_LIST_LOCK_WAIT);

// The blocked auto-start list: a one-line JSON array of package names in the per-user folder
// (disabled_autostart.json).
#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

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

// Reading and saving for the per-user folder `data_dir` (nothing when it cannot be formed).
// Both take one lock, so concurrent saves in this process lose no name; each write goes through
// a temporary file that replaces the list whole, so no reader sees a half-written file.
QSet<QString> load_blocked_list(const std::optional<QString>& data_dir);
void save_blocked_list(const std::optional<QString>& data_dir, const QString& pkg);

#include "apps/blocked_list.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLockFile>
#include <QStringList>

#include <algorithm>
#include <mutex>
#include <thread>

#include "platform/platform.h"
#include "platform/save_file.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString BLOCKED_LIST_FILE = u"disabled_autostart.json"_s;
constexpr const char* NO_DATA_DIR =
    "the per-user data folder cannot be formed: its environment variable is not set";

const QString NOT_A_FILE = u"it is not a regular file"_s;
const QString LOCK_SUFFIX = u".lock"_s;
const QString LOCK_HELD =
    u"cannot write %1: another copy of the program has held its lock file %2 for over %3 s"_s;
const QString LOCK_UNUSABLE = u"cannot write %1: its lock file %2 cannot be used: %3"_s;
const QString LOCK_NOT_PERMITTED = u"permission denied"_s;
const QString LOCK_NOT_CREATED = u"it cannot be created or written"_s;

// QLockFile's own wait sleeps in doubling steps of up to seconds; short steps let a save in
// another copy get its turn soon after the holder is done.
constexpr std::chrono::milliseconds LOCK_POLL{10};

// Orders this process's saves, so its own threads wait here rather than poll the lock file.
std::mutex save_order;
// Held around each read and write of the list: on Windows a file that is open for reading
// cannot be renamed over, so a save of this process must not commit during a read of it.
std::mutex file_access;

void append_escaped(QByteArray& out, const QString& name) {
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    for (QChar ch : name) {
        const char16_t c = ch.unicode();
        switch (c) {
            case u'"':
                out += "\\\"";
                break;
            case u'\\':
                out += "\\\\";
                break;
            case u'\b':
                out += "\\b";
                break;
            case u'\f':
                out += "\\f";
                break;
            case u'\n':
                out += "\\n";
                break;
            case u'\r':
                out += "\\r";
                break;
            case u'\t':
                out += "\\t";
                break;
            default:
                if (c >= 0x20 && c < 0x7f) {
                    out += static_cast<char>(c);
                } else {
                    // UTF-16 code units, so a character above U+FFFF becomes its two halves.
                    out += "\\u";
                    for (int shift = 12; shift >= 0; shift -= 4) out += hex[(c >> shift) & 0xf];
                }
        }
    }
    out += '"';
}

QString path_in(const QString& data_dir) {
    return QDir(data_dir).filePath(BLOCKED_LIST_FILE);
}

// Whether something other than a regular file stands at the path of `info`. A link counts as
// other whatever it points to, a junction on Windows too: QSaveFile writes through a link, and a
// dangling one would have its target created elsewhere. A FIFO would block its reader for ever,
// and a folder or a device is no file either.
bool holds_other_than_a_file(const QFileInfo& info) {
    // Links first: exists() and isFile() follow them.
    return info.isSymLink() || info.isJunction() || (info.exists() && !info.isFile());
}

// Takes `lock`, the lock file beside the list at `path`, so that no other copy of the program
// writes the list meanwhile. QLockFile takes over a lock whose process has ended (and, after
// 30 s, one it cannot read); a live holder keeps it (a native lock on Unix, an open handle on
// Windows), so after `wait` the save fails.
void take_lock(QLockFile& lock, const QString& path, std::chrono::milliseconds wait) {
    const auto fail = [&](const QString& why) {
        throw BlockedListError(LOCK_UNUSABLE.arg(path, lock.fileName(), why).toStdString());
    };
    // QLockFile reads a lock that it finds, to judge whether it is stale.
    if (holds_other_than_a_file(QFileInfo(lock.fileName()))) fail(NOT_A_FILE);
    const QDeadlineTimer deadline(wait);
    while (!lock.tryLock(0)) {
        if (lock.error() == QLockFile::PermissionError) fail(LOCK_NOT_PERMITTED);
        if (lock.error() != QLockFile::LockFailedError) fail(LOCK_NOT_CREATED);
        if (deadline.hasExpired()) {
            const QString seconds = QString::number(double(wait.count()) / 1000);
            throw BlockedListError(LOCK_HELD.arg(path, lock.fileName(), seconds).toStdString());
        }
        std::this_thread::sleep_for(LOCK_POLL);
    }
}

}  // namespace

QByteArray encode_blocked_list(const QSet<QString>& names) {
    QStringList sorted(names.begin(), names.end());
    std::sort(sorted.begin(), sorted.end());
    QByteArray out = "[";
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        if (i > 0) out += ", ";
        append_escaped(out, sorted[i]);
    }
    out += ']';
    return out;
}

std::optional<QSet<QString>> decode_blocked_list(const QByteArray& bytes) {
    const std::optional<QString> text = platform::decode_default_code_page(bytes);
    if (!text) return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) return std::nullopt;
    QSet<QString> names;
    for (const QJsonValue& value : doc.array()) {
        if (value.isString()) names.insert(value.toString());
    }
    return names;
}

StoredList read_stored_list(const QString& path) {
    const auto unreadable = [](const QString& why) {
        return StoredList{.state = StoredList::State::unreadable, .names = {}, .error = why};
    };
    const QFileInfo info(path);
    if (holds_other_than_a_file(info)) return unreadable(NOT_A_FILE);
    if (!info.exists()) return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return unreadable(file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return unreadable(file.errorString());
    std::optional<QSet<QString>> names = decode_blocked_list(bytes);
    if (!names) return {.state = StoredList::State::invalid, .names = {}, .error = {}};
    return {.state = StoredList::State::valid, .names = std::move(*names), .error = {}};
}

QSet<QString> names_to_save(const StoredList& stored, const QString& pkg) {
    if (stored.state == StoredList::State::unreadable) {
        throw BlockedListError("the blocked list exists but cannot be read: " +
                               stored.error.toStdString());
    }
    QSet<QString> names = stored.state == StoredList::State::valid ? stored.names : QSet<QString>{};
    names.insert(pkg);
    return names;
}

QSet<QString> load_blocked_list(const std::optional<QString>& data_dir) {
    if (!data_dir) return {};
    const std::lock_guard guard(file_access);
    return read_stored_list(path_in(*data_dir)).names;
}

void save_blocked_list(const std::optional<QString>& data_dir, const QString& pkg,
                       std::chrono::milliseconds lock_wait) {
    if (!data_dir) throw BlockedListError(NO_DATA_DIR);
    const std::lock_guard order(save_order);
    if (!QDir().mkpath(*data_dir)) {
        throw BlockedListError("cannot create the folder " + data_dir->toStdString());
    }
    const QString path = path_in(*data_dir);
    QLockFile lock(path + LOCK_SUFFIX);
    take_lock(lock, path, lock_wait);
    const std::lock_guard access(file_access);
    const QByteArray bytes = encode_blocked_list(names_to_save(read_stored_list(path), pkg));
    if (const std::optional<QString> failure = save_file_atomically(path, bytes)) {
        throw BlockedListError("cannot write " + path.toStdString() + ": " +
                               failure->toStdString());
    }
}

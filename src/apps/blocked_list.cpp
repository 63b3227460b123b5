#include "apps/blocked_list.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

#include <algorithm>
#include <mutex>

#include "platform/platform.h"
#include "platform/save_file.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString BLOCKED_LIST_FILE = u"disabled_autostart.json"_s;
constexpr const char* NO_DATA_DIR =
    "the per-user data folder cannot be formed: its environment variable is not set";

const QString NOT_A_FILE = u"it is not a regular file"_s;

std::mutex list_lock;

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
    // A save through a link would write over whatever it points to (QSaveFile follows links), and
    // a dangling one would create its target elsewhere: a link is no list, and neither is a
    // junction on Windows. Checked first, since exists() follows the link.
    if (info.isSymLink() || info.isJunction()) return unreadable(NOT_A_FILE);
    if (!info.exists()) return {};
    // Opening a FIFO would wait for a writer for ever, and a folder or device is no list either.
    if (!info.isFile()) return unreadable(NOT_A_FILE);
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
    const std::lock_guard guard(list_lock);
    return read_stored_list(path_in(*data_dir)).names;
}

void save_blocked_list(const std::optional<QString>& data_dir, const QString& pkg) {
    if (!data_dir) throw BlockedListError(NO_DATA_DIR);
    const std::lock_guard guard(list_lock);
    if (!QDir().mkpath(*data_dir)) {
        throw BlockedListError("cannot create the folder " + data_dir->toStdString());
    }
    const QString path = path_in(*data_dir);
    const QByteArray bytes = encode_blocked_list(names_to_save(read_stored_list(path), pkg));
    if (const std::optional<QString> failure = save_file_atomically(path, bytes)) {
        throw BlockedListError("cannot write " + path.toStdString() + ": " +
                               failure->toStdString());
    }
}

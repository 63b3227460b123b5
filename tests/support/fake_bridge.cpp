/*
 * Drives the fake bridge program through files in its bin folder. The constructor copies the fake
 * executable in under the bridge's own program file name. Every change to the answers rewrites
 * fake_adb.json as one compact JSON scenario. What the fake program records is read back from
 * fake_adb.journal, one JSON array of arguments per line, and from fake_adb.pids, one process id
 * per line. Answers keep their insertion order, with at most one entry per argument list.
 */
#include "support/fake_bridge.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <stdexcept>

#include "bridge/bridge.h"

using namespace Qt::Literals::StringLiterals;

namespace {

QJsonObject to_json(const FakeAnswer& a) {
    QJsonObject o;
    // Output bytes are stored as Base64 text, since a JSON string cannot hold arbitrary bytes.
    o.insert(u"out"_s, QString::fromLatin1(a.out.toBase64()));
    o.insert(u"err"_s, QString::fromLatin1(a.err.toBase64()));
    o.insert(u"exit"_s, a.exit_code);
    o.insert(u"delay_ms"_s, a.delay_ms);
    return o;
}

}  // namespace

FakeAnswer devices_listing(const QList<QPair<QString, QString>>& phones) {
    QByteArray out("List of devices attached\n");
    // Each phone becomes one tab-separated line, e.g. ("abc", "device") gives "abc\tdevice\n"; one
    // empty line closes the listing.
    for (const auto& [serial, state] : phones) out += (serial + u'\t' + state + u'\n').toUtf8();
    out += '\n';
    return FakeAnswer::said(out);
}

FakeBridge::FakeBridge(const QString& bin_dir) : m_dir(bin_dir) {
    if (!QDir().mkpath(m_dir)) throw std::runtime_error("cannot create the bin folder");
    // The file name comes from the bridge built on the parent of bin_dir, so the fake sits at the
    // very path that bridge runs.
    m_program = bridge::Bridge::in_app_dir(QFileInfo(m_dir).absolutePath()).program();
    // Removed first because QFile::copy does not overwrite an existing file.
    QFile::remove(m_program);
    if (!QFile::copy(QStringLiteral(FONWICK_FAKE_ADB), m_program))
        throw std::runtime_error("cannot copy the fake bridge");
    // Owner read, write and execute only, so the copied file can be run as a program.
    QFile(m_program).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                    QFileDevice::ExeOwner);
    // Writes an empty scenario at once, so a scenario file exists before any answer is set.
    write_scenario();
}

void FakeBridge::answer(const QStringList& args, const FakeAnswer& answer) {
    // An argument list set again has its answer replaced in place, keeping its position.
    for (auto& entry : m_answers) {
        if (entry.first == args) {
            entry.second = answer;
            write_scenario();
            return;
        }
    }
    m_answers.append({args, answer});
    write_scenario();
}

void FakeBridge::fallback(const FakeAnswer& answer) {
    m_has_fallback = true;
    m_fallback = answer;
    write_scenario();
}

void FakeBridge::write_scenario() const {
    QJsonArray answers;
    for (const auto& [args, answer] : m_answers) {
        QJsonObject o = to_json(answer);
        o.insert(u"args"_s, QJsonArray::fromStringList(args));
        answers.append(o);
    }
    QJsonObject scenario;
    scenario.insert(u"answers"_s, answers);
    if (m_has_fallback) scenario.insert(u"fallback"_s, to_json(m_fallback));
    // QSaveFile writes to a temporary file and renames it on commit, so a reader never sees half a
    // scenario.
    QSaveFile file(QDir(m_dir).filePath(u"fake_adb.json"_s));
    if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write the scenario");
    file.write(QJsonDocument(scenario).toJson(QJsonDocument::Compact));
    if (!file.commit()) throw std::runtime_error("cannot write the scenario");
}

QList<QStringList> FakeBridge::journal() const {
    QList<QStringList> lists;
    QFile file(QDir(m_dir).filePath(u"fake_adb.journal"_s));
    // A missing or unreadable journal yields an empty list.
    if (!file.open(QIODevice::ReadOnly)) return lists;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.isEmpty()) continue;
        QStringList args;
        // A line that is not a JSON array gives an empty argument list rather than being skipped.
        for (const QJsonValue& v : QJsonDocument::fromJson(line).array()) args << v.toString();
        lists << args;
    }
    return lists;
}

int FakeBridge::count(const QStringList& args) const {
    int n = 0;
    // Whole lists are compared, so {"devices"} does not match {"devices", "-l"}.
    for (const QStringList& l : journal()) n += l == args ? 1 : 0;
    return n;
}

QList<qint64> FakeBridge::pids() const {
    QList<qint64> ids;
    QFile file(QDir(m_dir).filePath(u"fake_adb.pids"_s));
    if (!file.open(QIODevice::ReadOnly)) return ids;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (!line.isEmpty()) ids << line.toLongLong();
    return ids;
}

QByteArray FakeBridge::digest() const {
    QFile file(m_program);
    if (!file.open(QIODevice::ReadOnly)) return {};
    // Empty when the program cannot be read; otherwise 64 lower-case hex characters.
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
}

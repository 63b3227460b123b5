// A stand-in for the device bridge. It answers each argument list from fake_adb.json beside
// itself and appends the list to fake_adb.journal there, so tests control every answer and can
// check every command. The scenario file may be replaced while runs are under way.
//
// fake_adb.json: {"answers": [{"args": [...], "out": base64, "err": base64, "exit": n,
//                              "delay_ms": n}], "fallback": {...}}
// The first answer whose "args" equal the arguments wins; otherwise the fallback (by default:
// nothing on standard output, "error: unknown command" on standard error, exit code 1).
// Each run also appends its process id to fake_adb.pids, so tests can see that a run is gone.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <thread>

#ifdef Q_OS_WIN
#include <process.h>
#define getpid _getpid
#else
#include <unistd.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

QJsonObject pick_answer(const QJsonObject& scenario, const QJsonArray& args) {
    for (const QJsonValue& v : scenario.value(u"answers"_s).toArray()) {
        const QJsonObject answer = v.toObject();
        if (answer.value(u"args"_s).toArray() == args) return answer;
    }
    if (scenario.contains(u"fallback"_s)) return scenario.value(u"fallback"_s).toObject();
    QJsonObject unknown;
    unknown.insert(u"err"_s,
                   QString::fromLatin1(QByteArray("error: unknown command\n").toBase64()));
    unknown.insert(u"exit"_s, 1);
    return unknown;
}

void write_all(FILE* stream, const QByteArray& bytes) {
    if (!bytes.isEmpty())
        std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

}  // namespace

int main(int argc, char** argv) {
    // Found from argv[0] and /proc without a QCoreApplication, to start fast.
    const QString self = QFileInfo(QString::fromLocal8Bit(argv[0])).absoluteFilePath();
    QString dir = QFileInfo(self).absolutePath();
#ifdef Q_OS_LINUX
    const QFileInfo exe(u"/proc/self/exe"_s);
    if (exe.exists()) dir = QFileInfo(exe.symLinkTarget()).absolutePath();
#endif
    QJsonArray args;
    for (int i = 1; i < argc; ++i) args.append(QString::fromLocal8Bit(argv[i]));

    QFile journal(QDir(dir).filePath(u"fake_adb.journal"_s));
    if (journal.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        journal.write(QJsonDocument(args).toJson(QJsonDocument::Compact) + '\n');
        journal.close();
    }

    QFile pids(QDir(dir).filePath(u"fake_adb.pids"_s));
    if (pids.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        pids.write(QByteArray::number(static_cast<qint64>(getpid())) + '\n');
        pids.close();
    }

    QJsonObject scenario;
    QFile file(QDir(dir).filePath(u"fake_adb.json"_s));
    if (file.open(QIODevice::ReadOnly)) scenario = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonObject answer = pick_answer(scenario, args);

    const int delay = answer.value(u"delay_ms"_s).toInt();
    if (delay > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    write_all(stdout, QByteArray::fromBase64(answer.value(u"out"_s).toString().toLatin1()));
    write_all(stderr, QByteArray::fromBase64(answer.value(u"err"_s).toString().toLatin1()));
    return answer.value(u"exit"_s).toInt();
}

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

namespace {

QJsonObject pick_answer(const QJsonObject& scenario, const QJsonArray& args) {
    for (const QJsonValue& v : scenario.value(QStringLiteral("answers")).toArray()) {
        const QJsonObject answer = v.toObject();
        if (answer.value(QStringLiteral("args")).toArray() == args) return answer;
    }
    if (scenario.contains(QStringLiteral("fallback")))
        return scenario.value(QStringLiteral("fallback")).toObject();
    QJsonObject unknown;
    unknown.insert(QStringLiteral("err"),
                   QString::fromLatin1(QByteArray("error: unknown command\n").toBase64()));
    unknown.insert(QStringLiteral("exit"), 1);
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
    const QFileInfo exe(QStringLiteral("/proc/self/exe"));
    if (exe.exists()) dir = QFileInfo(exe.symLinkTarget()).absolutePath();
#endif
    QJsonArray args;
    for (int i = 1; i < argc; ++i) args.append(QString::fromLocal8Bit(argv[i]));

    QFile journal(QDir(dir).filePath(QStringLiteral("fake_adb.journal")));
    if (journal.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        journal.write(QJsonDocument(args).toJson(QJsonDocument::Compact) + '\n');
        journal.close();
    }

    QFile pids(QDir(dir).filePath(QStringLiteral("fake_adb.pids")));
    if (pids.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        pids.write(QByteArray::number(static_cast<qint64>(getpid())) + '\n');
        pids.close();
    }

    QJsonObject scenario;
    QFile file(QDir(dir).filePath(QStringLiteral("fake_adb.json")));
    if (file.open(QIODevice::ReadOnly)) scenario = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonObject answer = pick_answer(scenario, args);

    const int delay = answer.value(QStringLiteral("delay_ms")).toInt();
    if (delay > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    write_all(stdout,
              QByteArray::fromBase64(answer.value(QStringLiteral("out")).toString().toLatin1()));
    write_all(stderr,
              QByteArray::fromBase64(answer.value(QStringLiteral("err")).toString().toLatin1()));
    return answer.value(QStringLiteral("exit")).toInt();
}

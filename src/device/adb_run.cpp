#include "device/adb_run.h"

#include <QDir>
#include <QProcess>

#include "platform/platform.h"

namespace {

QString decode(const QByteArray& bytes) {
    std::optional<QString> text = platform::decode_default_code_page(bytes);
    if (!text) throw AdbRunError("the bridge's output is not valid in the system's code page");
    return normalize_line_ends(std::move(*text));
}

}  // namespace

QString adb_path(const QString& app_dir) {
    return QDir(QDir(app_dir).filePath(QStringLiteral("bin")))
        .filePath(platform::bridge_file_names().first());
}

QString normalize_line_ends(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

AdbRunResult run_adb(const QString& adb, const QStringList& arguments, bool text,
                     AdbTimeout timeout) {
    QProcess process;
    platform::hide_console(process);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(adb, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted(-1)) {
        throw AdbRunError(process.errorString().toStdString());
    }
    const int wait_ms = timeout ? static_cast<int>(timeout->count()) : -1;
    // waitForFinished keeps reading both pipes while it waits, so neither can fill up and stall.
    if (!process.waitForFinished(wait_ms)) {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(-1);
            throw AdbRunError("the bridge ran past its time limit and was stopped");
        }
    }
    AdbRunResult result;
    // A child ended by a signal still completed its run; give it a non-zero code of its own (the
    // negated signal number on POSIX) rather than an error, since only start, time and decoding
    // fail.
    result.returncode = process.exitStatus() == QProcess::CrashExit
                            ? (process.exitCode() > 0 ? -process.exitCode() : -1)
                            : process.exitCode();
    const QByteArray out = process.readAllStandardOutput();
    const QByteArray err = process.readAllStandardError();
    if (text) {
        result.std_out = decode(out);
        result.std_err = decode(err);
    } else {
        result.raw_out = out;
        result.raw_err = err;
    }
    return result;
}

#include "platform/platform.h"

#include <QDir>
#include <QProcess>
#include <QStringDecoder>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <signal.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace platform {

namespace {
const QString DATA_FOLDER = u"quorvel_fonwick"_s;
}

QStringList bridge_file_names() {
#ifdef Q_OS_WIN
    return {u"adb.exe"_s, u"AdbWinApi.dll"_s, u"AdbWinUsbApi.dll"_s};
#else
    return {u"adb"_s};
#endif
}

void hide_console(QProcess& process) {
#ifdef Q_OS_WIN
    process.setCreateProcessArgumentsModifier(
        [](QProcess::CreateProcessArguments* args) { args->flags |= CREATE_NO_WINDOW; });
#else
    (void)process;
#endif
}

void kill_process(qint64 pid) {
#ifdef Q_OS_WIN
    if (HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, static_cast<DWORD>(pid))) {
        TerminateProcess(process, 1);
        CloseHandle(process);
    }
#else
    ::kill(static_cast<pid_t>(pid), SIGKILL);
#endif
}

std::optional<QString> decode_default_code_page(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::System);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) return std::nullopt;
    return text;
}

QString decode_default_code_page_leniently(const QByteArray& bytes) {
    return QStringDecoder(QStringDecoder::System).decode(bytes);
}

std::optional<QString> user_data_dir() {
#ifdef Q_OS_WIN
    if (!qEnvironmentVariableIsSet("APPDATA")) return std::nullopt;
    const QString base = qEnvironmentVariable("APPDATA");
#else
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty()) {
        const QString home = qEnvironmentVariable("HOME");
        if (home.isEmpty()) return std::nullopt;
        base = QDir(home).filePath(u".config"_s);
    }
#endif
    return QDir(base).filePath(DATA_FOLDER);
}

}  // namespace platform

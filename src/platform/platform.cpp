#include "platform/platform.h"

#include <QDir>
#include <QProcess>
#include <QStringDecoder>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace platform {

namespace {
constexpr const char* DATA_FOLDER = "quorvel_fonwick";
}

QStringList bridge_file_names() {
#ifdef Q_OS_WIN
    return {QStringLiteral("adb.exe"), QStringLiteral("AdbWinApi.dll"),
            QStringLiteral("AdbWinUsbApi.dll")};
#else
    return {QStringLiteral("adb")};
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

std::optional<QString> decode_default_code_page(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::System);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) return std::nullopt;
    return text;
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
        base = QDir(home).filePath(QStringLiteral(".config"));
    }
#endif
    return QDir(base).filePath(QString::fromLatin1(DATA_FOLDER));
}

}  // namespace platform

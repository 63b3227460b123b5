// The platform layer on systems other than Windows.
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QProcess>

#include <signal.h>

#include "platform/per_system.h"
#include "platform/platform.h"

using namespace Qt::Literals::StringLiterals;

namespace platform {

QStringList bridge_file_names() {
    return {u"adb"_s};
}

void hide_console(QProcess&) {
    // No console window opens for a child here.
}

void kill_process(qint64 pid) {
    ::kill(static_cast<pid_t>(pid), SIGKILL);
}

QFont monospace_base_font() {
    return QFontDatabase::systemFont(QFontDatabase::FixedFont);
}

std::optional<QString> user_settings_base() {
    const QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!base.isEmpty()) return base;
    const QString home = qEnvironmentVariable("HOME");
    if (home.isEmpty()) return std::nullopt;
    return QDir(home).filePath(u".config"_s);
}

}  // namespace platform

// The platform layer on Windows.
#include <QFont>
#include <QProcess>

#include <windows.h>

#include "platform/per_system.h"
#include "platform/platform.h"

using namespace Qt::Literals::StringLiterals;

namespace platform {

QStringList bridge_file_names() {
    return {u"adb.exe"_s, u"AdbWinApi.dll"_s, u"AdbWinUsbApi.dll"_s};
}

void hide_console(QProcess& process) {
    // The flag is added to whatever creation flags are already set, so a console child starts with
    // no window.
    process.setCreateProcessArgumentsModifier(
        [](QProcess::CreateProcessArguments* args) { args->flags |= CREATE_NO_WINDOW; });
}

void kill_process(qint64 pid) {
    // A pid that cannot be opened is left alone; otherwise the process ends with exit code 1 and
    // its handle is closed.
    if (HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, static_cast<DWORD>(pid))) {
        TerminateProcess(process, 1);
        CloseHandle(process);
    }
}

QFont monospace_base_font() {
    return QFont(u"Consolas"_s);
}

std::optional<QString> user_settings_base() {
    // Whether APPDATA is set is checked first, so an unset variable gives nothing.
    if (!qEnvironmentVariableIsSet("APPDATA")) return std::nullopt;
    return qEnvironmentVariable("APPDATA");
}

}  // namespace platform

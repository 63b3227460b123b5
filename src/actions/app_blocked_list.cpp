#include "actions/blocked_list.h"
#include "platform/platform.h"
#include "shell/fonwick_tool_app.h"

// The folder is formed anew on each call: nothing of the list is held between operations.
QSet<QString> FonwickToolApp::_load_disabled_autostart() {
    return load_blocked_list(platform::user_data_dir());
}

void FonwickToolApp::_save_disabled_autostart(const QString& pkg) {
    save_blocked_list(platform::user_data_dir(), pkg);
}

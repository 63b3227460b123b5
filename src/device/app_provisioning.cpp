// Provisioning of the bridge files at start-up, and the start of the phone detection.
#include <QDir>

#include "device/adb_run.h"
#include "device/provisioning.h"
#include "platform/platform.h"
#include "shell/app_dir.h"
#include "shell/fonwick_tool_app.h"
#include "shell/worker.h"

namespace {
constexpr const char* ADB_READY = "ADB ready. Searching for phone...";
constexpr const char* DRIVERS_READY = "Drivers ready. Searching for phone...";
}  // namespace

void FonwickToolApp::_ensure_adb() {
    // Only the program itself is tested here; the worker checks every file.
    const QString adb = adb_path(APP_DIR);
    const QString name = platform::bridge_file_names().first();
    if (bridge_file_present(adb, settings_.bridge_digests.value(name))) {
        log(QString::fromLatin1(ADB_READY));
        _start_detection();
        return;
    }
    start_worker([this] { _download_adb(); });
}

void FonwickToolApp::_download_adb() {
    const QString bin = QDir(APP_DIR).filePath(QStringLiteral("bin"));
    const bool ready = fetch_bridge_files(bin, platform::bridge_file_names(), settings_,
                                          [this](const QString& line) { log(line); });
    if (!ready) return;
    log(QString::fromLatin1(DRIVERS_READY));
    _start_detection();
}

void FonwickToolApp::_start_detection() {
    _detecting = true;
    start_worker([this] { _detect_loop(); });
}

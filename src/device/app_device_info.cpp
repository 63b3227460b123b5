// The device-line worker: three property reads, the label, the log line.
#include <QLabel>

#include <exception>

#include "device/adb_commands.h"
#include "device/adb_run.h"
#include "device/device_line.h"
#include "shell/fonwick_tool_app.h"
#include "shell/theme.h"
#include "shell/ui_post.h"

namespace {
constexpr const char* DEVICE_INFO_COLOR = "#32CD32";
constexpr const char* DEVICE_LINE = "Device: ";
constexpr const char* READ_INFO_FAILED = "[ERROR] Could not read device info: ";
}  // namespace

// Runs on a worker: three blocking getprop runs in a fixed order, then a single label update
// posted to the UI thread. If any run fails to start or its output will not decode, the label is
// left unchanged and the error is logged instead. No time limit is passed, so a stalled bridge
// keeps this worker waiting.
void FonwickToolApp::_read_info(const QString& adb) {
    try {
        const auto read = [&adb](const QStringList& args) {
            return property_value(run_adb(adb, args, true).std_out);
        };
        const QString brand = read(adb_cmd::GETPROP_BRAND);
        const QString model = read(adb_cmd::GETPROP_MODEL);
        const QString ver = read(adb_cmd::GETPROP_VERSION);
        const QString info = device_info(brand, model, ver);
        // info is captured by value because the posted call runs after this function's locals are
        // gone.
        post_to_ui(lbl_device_info, [this, info] {
            lbl_device_info->setText(info);
            configure(lbl_device_info, {.text_color = QString::fromLatin1(DEVICE_INFO_COLOR)});
        });
        log(QString::fromLatin1(DEVICE_LINE) + info);
    } catch (const std::exception& e) {
        log(QString::fromLatin1(READ_INFO_FAILED) + QString::fromUtf8(e.what()));
    }
}

// The detection thread and the three link-state handlers on the UI thread.
#include <QLabel>

#include <thread>

#include "device/adb_commands.h"
#include "device/adb_run.h"
#include "device/device_listing.h"
#include "shell/app_dir.h"
#include "shell/fonwick_tool_app.h"
#include "shell/theme.h"
#include "shell/ui_post.h"
#include "shell/worker.h"

namespace {
// Each badge text has two spaces on either side as padding inside the coloured label.
constexpr const char* BADGE_CONNECTED = "  Phone Connected  ";
constexpr const char* BADGE_CONNECTED_COLOR = "#228B22";
constexpr const char* BADGE_UNAUTHORIZED = "  Tap Allow on Phone  ";
constexpr const char* BADGE_UNAUTHORIZED_COLOR = "#D2691E";
constexpr const char* BADGE_DISCONNECTED = "  Phone Disconnected  ";
constexpr const char* BADGE_DISCONNECTED_COLOR = "#8B0000";
// The leading newline sets the connect line apart from earlier log lines.
constexpr const char* CONNECTED_LINE = "\n[CONNECTED] Phone detected!";
constexpr const char* WAITING_LINE =
    "[WAITING] Phone found but not authorized \u2014 tap 'Allow' on the phone screen.";
constexpr const char* UNPLUGGED_LINE = "[INFO] Phone unplugged.";

void set_badge(QLabel* badge, const char* text, const char* color) {
    badge->setText(QString::fromLatin1(text));
    configure(badge, {.fg_color = QString::fromLatin1(color)});
}
}  // namespace

// Runs on a worker and polls the listing once per poll_interval; only changes of state reach the
// UI thread. Example: a listing with a tab-device line while _device_connected is false gives
// connected and sets the flag true, and the same listing on later polls gives nothing.
void FonwickToolApp::_detect_loop() {
    const QString adb = adb_path(APP_DIR);
    // The flag is read on each pass, so once it is cleared the loop ends after at most one more
    // listing and one sleep.
    while (_detecting) {
        try {
            // The listing timeout bounds each poll; a bridge that hangs is killed and that pass
            // counts as failed.
            const AdbRunResult result =
                run_adb(adb, adb_cmd::DEVICES, true, adb_cmd::LISTING_TIMEOUT);
            const std::optional<LinkState> report =
                link_report(read_listing(result.std_out), _device_connected);
            if (report) {
                // Changed before the hand-off, so the next poll sees it even if the UI lags.
                _device_connected = connected_after(*report, _device_connected);
                switch (*report) {
                    case LinkState::connected:
                        // adb is captured by value because the posted handler runs later on the UI
                        // thread, possibly after this loop has ended.
                        post_to_ui(this, [this, adb] { _on_connected(adb); });
                        break;
                    case LinkState::unauthorized:
                        post_to_ui(this, [this] { _on_unauthorized(); });
                        break;
                    case LinkState::disconnected:
                        post_to_ui(this, [this] { _on_disconnected(); });
                        break;
                }
            }
        } catch (...) {
            // A failed poll changes nothing and says nothing; the next one follows the sleep.
        }
        // The loop also sleeps after a failed poll, so a broken bridge is retried at the poll rate
        // and never in a tight loop.
        std::this_thread::sleep_for(settings_.poll_interval);
    }
}

void FonwickToolApp::_on_connected(const QString& adb) {
    set_badge(lbl_badge, BADGE_CONNECTED, BADGE_CONNECTED_COLOR);
    show_panel(device_frame);
    log(QString::fromLatin1(CONNECTED_LINE));
    // The device properties are read on a new worker because run_adb blocks; the UI thread only
    // starts that worker.
    start_worker([this, adb] { _read_info(adb); });
}

void FonwickToolApp::_on_unauthorized() {
    set_badge(lbl_badge, BADGE_UNAUTHORIZED, BADGE_UNAUTHORIZED_COLOR);
    log(QString::fromUtf8(WAITING_LINE));
}

void FonwickToolApp::_on_disconnected() {
    set_badge(lbl_badge, BADGE_DISCONNECTED, BADGE_DISCONNECTED_COLOR);
    show_panel(guide_frame);
    log(QString::fromLatin1(UNPLUGGED_LINE));
}

/*
 * The bloatware scan: the UI thread marks the button busy and logs the start, then a worker lists
 * the pre-installed packages, passes their names to find_bloatware, restores the button and logs
 * the outcome.
 */
#include <QPushButton>

#include "device/adb_commands.h"
#include "device/adb_run.h"
#include "scan/bloatware.h"
#include "scan/package_listing.h"
#include "scan/scan_button.h"
#include "shell/app_dir.h"
#include "shell/fonwick_tool_app.h"
#include "shell/worker.h"

namespace {
constexpr const char* BLOATWARE_START = "\n[BLOATWARE] Scanning pre-installed apps...";
constexpr const char* SYSTEM_LISTING_FAILED = "[ERROR] Could not list the pre-installed apps: ";
constexpr const char* NO_BLOATWARE = "No known bloatware found on this device.";
constexpr const char* BLOATWARE_FOUND = "Found %1 pre-installed bloatware apps.";
}  // namespace

void FonwickToolApp::_scan_bloatware() {
    show_button_busy(btn_bloatware);
    log(QString::fromLatin1(BLOATWARE_START));
    // The listing runs on the worker; the button stays disabled until the worker posts its
    // restore.
    start_worker([this] { _fetch_bloatware(); });
}

void FonwickToolApp::_fetch_bloatware() {
    QString listing;
    try {
        listing =
            run_adb(adb_path(APP_DIR), adb_cmd::LIST_SYSTEM_PACKAGES, true, PACKAGE_LISTING_TIMEOUT)
                .std_out;
    } catch (const AdbRunError& e) {
        // The button comes back after a failed listing as well, so it does not stay disabled after
        // that error.
        post_button_restore(btn_bloatware, BLOATWARE_BUTTON_TEXT);
        log(QString::fromLatin1(SYSTEM_LISTING_FAILED) + QString::fromUtf8(e.what()));
        return;
    }
    const QStringList names = parse_package_listing(listing);
    // A set drops repeated names before the matching.
    const QList<BloatwareEntry> found = find_bloatware(QSet<QString>(names.begin(), names.end()));
    // The button comes back first, before the outcome line and the list window.
    post_button_restore(btn_bloatware, BLOATWARE_BUTTON_TEXT);
    if (found.isEmpty()) {
        log(QString::fromLatin1(NO_BLOATWARE));
        return;
    }
    log(QString::fromLatin1(BLOATWARE_FOUND).arg(found.size()));
}

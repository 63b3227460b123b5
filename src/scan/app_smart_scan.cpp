/*
 * Runs the smart scan. The click handler marks the scan button busy, logs a start line and hands
 * _fetch_and_analyze_apps to start_worker. That job lists the user packages through the bridge and
 * filters them with packages_to_rate. It then runs the three guarded device queries into one
 * DeviceFindings, rates every package and logs the counts. Every way out of the job posts the
 * restore of btn_scan: a failed listing, an empty one, or a finished rating.
 */
#include <QPushButton>

#include "device/adb_commands.h"
#include "device/adb_run.h"
#include "scan/package_listing.h"
#include "scan/scan_button.h"
#include "scan/smart_scan.h"
#include "shell/app_dir.h"
#include "shell/fonwick_tool_app.h"
#include "shell/worker.h"

namespace {
constexpr const char* SMART_SCAN_START = "\n[SMART SCAN] Analyzing apps for threats...";
constexpr const char* USER_LISTING_FAILED = "[ERROR] Could not list the installed apps: ";
constexpr const char* NO_USER_APPS = "No 3rd-party apps found.";
constexpr const char* APPS_FOUND = "Found %1 apps. Checking permissions...";
constexpr const char* QUERY_COUNTS = "Overlay: %1  |  Auto-start: %2  |  Device Admin: %3";
constexpr const char* ANALYSIS_DONE = "Analysis done: %1 HIGH RISK, %2 SUSPICIOUS detected.";
}  // namespace

void FonwickToolApp::_smart_scan() {
    show_button_busy(btn_scan);
    log(QString::fromLatin1(SMART_SCAN_START));
    // Only the busy look and the start line happen here; the listing, the queries and the rating
    // all happen inside the job given to start_worker.
    start_worker([this] { _fetch_and_analyze_apps(); });
}

void FonwickToolApp::_fetch_and_analyze_apps() {
    const QString adb = adb_path(APP_DIR);
    QString listing;
    try {
        // A failure of the listing ends the whole scan, unlike the three queries below, which fail
        // quietly; PACKAGE_LISTING_TIMEOUT bounds the wait.
        listing = run_adb(adb, adb_cmd::LIST_USER_PACKAGES, true, PACKAGE_LISTING_TIMEOUT).std_out;
    } catch (const AdbRunError& e) {
        post_button_restore(btn_scan, SCAN_BUTTON_TEXT);
        log(QString::fromLatin1(USER_LISTING_FAILED) + QString::fromUtf8(e.what()));
        return;
    }
    const QStringList packages = packages_to_rate(parse_package_listing(listing));
    if (packages.isEmpty()) {
        log(QString::fromLatin1(NO_USER_APPS));
        post_button_restore(btn_scan, SCAN_BUTTON_TEXT);
        return;
    }
    log(QString::fromLatin1(APPS_FOUND).arg(packages.size()));

    DeviceFindings findings;
    // A query that fails yields an empty set, so a 0 in the counts logged below can mean the query
    // never answered.
    findings.overlay_pkgs = run_guarded_query(adb, adb_cmd::QUERY_OVERLAY, parse_overlay_query);
    findings.boot_pkgs = run_guarded_query(adb, adb_cmd::QUERY_BOOT_RECEIVERS, parse_boot_query);
    findings.admin_pkgs = run_guarded_query(adb, adb_cmd::QUERY_DEVICE_POLICY, parse_admin_query);
    // These sizes count packages over the whole phone, not just the ones being rated.
    log(QString::fromLatin1(QUERY_COUNTS)
            .arg(findings.overlay_pkgs.size())
            .arg(findings.boot_pkgs.size())
            .arg(findings.admin_pkgs.size()));

    const QList<ScanResult> results = rate_packages(packages, findings, _load_disabled_autostart());
    const RiskCounts counts = count_risks(results);
    log(QString::fromLatin1(ANALYSIS_DONE).arg(counts.high).arg(counts.suspicious));
    // The button comes back before the result window takes `results`.
    post_button_restore(btn_scan, SCAN_BUTTON_TEXT);
}

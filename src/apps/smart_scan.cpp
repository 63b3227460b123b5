/*
 * Rates the installed third-party packages by risk. run_smart_scan first lists them, sorts them
 * and drops whitelisted ones. It then runs three queries (overlay, boot receivers, device policy),
 * and any query that fails simply yields an empty set. rate_package sums fixed weights into a
 * score that risk_for_score maps to a level. A boot receiver already in the blocked list is
 * reported but weighs nothing. on_scan_done is called exactly once on every path.
 */
#include "apps/smart_scan.h"

#include <algorithm>
#include <exception>

#include "apps/blocked_list.h"
#include "apps/package_listing.h"
#include "apps/package_tables.h"
#include "bridge/parsers.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Worked numbers: admin plus overlay gives 9, which is high. Boot plus adware gives 5, also high.
// Adware alone gives 3, and boot alone gives 2; both are suspicious.
constexpr int ADMIN_WEIGHT = 5, OVERLAY_WEIGHT = 4, BOOT_WEIGHT = 2, ADWARE_WEIGHT = 3;
const QString REASON_ADMIN = u"Has Device Administrator access"_s;
const QString REASON_OVERLAY = u"Can show popup/overlay ads"_s;
const QString REASON_BOOT_DISABLED = u"Auto-start previously disabled \u2713"_s;
const QString REASON_BOOT = u"Auto-starts on boot"_s;
const QString REASON_ADWARE = u"Matches known adware pattern"_s;

const QString USER_LISTING_FAILED = u"[ERROR] Could not list the installed apps: "_s;
const QString NO_USER_APPS = u"No 3rd-party apps found."_s;
const QString APPS_FOUND = u"Found %1 apps. Checking permissions..."_s;
const QString QUERY_COUNTS = u"Overlay: %1  |  Auto-start: %2  |  Device Admin: %3"_s;
const QString ANALYSIS_DONE = u"Analysis done: %1 HIGH RISK, %2 SUSPICIOUS detected."_s;

// One query of the scan, parsed by `parse`. Any failure ends this query alone, without a word:
// a missing finding only lowers the scores of this scan.
QSet<QString> guarded_query(const bridge::Bridge& bridge,
                            bridge::RunResult (bridge::Bridge::*query)() const,
                            bridge::QueryParser parse) {
    QSet<QString> found;
    try {
        parse((bridge.*query)().out, found);
    } catch (const std::exception&) {
    }
    return found;
}

}  // namespace

// Scores 4 and up are high, 2–3 suspicious, and below 2 safe. So an overlay permission alone (4)
// already counts as high.
RiskLevel risk_for_score(int score) {
    if (score >= 4) return RiskLevel::high;
    if (score >= 2) return RiskLevel::suspicious;
    return RiskLevel::safe;
}

// Takes the list by value and returns it sorted with whitelisted names removed. That sorted order
// becomes the tie order later on.
QStringList packages_to_rate(QStringList listed) {
    // QString's order is by UTF-16 code unit, so "Z..." sorts before "a...".
    std::sort(listed.begin(), listed.end());
    listed.removeIf(is_whitelisted);
    return listed;
}

ScanResult rate_package(const QString& package, const DeviceFindings& findings,
                        const QSet<QString>& already_disabled) {
    ScanResult r;
    r.package = package;
    r.is_admin = findings.admin_pkgs.contains(package);
    r.in_boot = findings.boot_pkgs.contains(package);
    // Reasons are appended in a fixed order: admin, overlay, boot, adware.
    const auto add = [&r](int weight, const QString& reason) {
        r.score += weight;
        r.reasons.append(reason);
    };
    if (r.is_admin) add(ADMIN_WEIGHT, REASON_ADMIN);
    if (findings.overlay_pkgs.contains(package)) add(OVERLAY_WEIGHT, REASON_OVERLAY);
    if (r.in_boot) {
        // A receiver blocked before cannot start the app any more; say so, but weigh nothing.
        if (already_disabled.contains(package)) {
            // Weight 0 keeps the reason visible while leaving the score and risk unchanged.
            add(0, REASON_BOOT_DISABLED);
        } else {
            add(BOOT_WEIGHT, REASON_BOOT);
        }
    }
    if (matches_adware_pattern(package)) add(ADWARE_WEIGHT, REASON_ADWARE);
    r.risk = risk_for_score(r.score);
    return r;
}

QList<ScanResult> rate_packages(const QStringList& packages, const DeviceFindings& findings,
                                const QSet<QString>& already_disabled) {
    QList<ScanResult> results;
    results.reserve(packages.size());
    for (const QString& package : packages)
        results.append(rate_package(package, findings, already_disabled));
    // Sorts by descending score. Because the sort is stable and the input is sorted, packages with
    // equal scores stay in alphabetical order.
    std::stable_sort(results.begin(), results.end(),
                     [](const ScanResult& a, const ScanResult& b) { return a.score > b.score; });
    return results;
}

// Safe results are counted in neither field.
RiskCounts count_risks(const QList<ScanResult>& results) {
    RiskCounts counts;
    for (const ScanResult& r : results) {
        if (r.risk == RiskLevel::high) ++counts.high;
        if (r.risk == RiskLevel::suspicious) ++counts.suspicious;
    }
    return counts;
}

QList<ScanResult> run_smart_scan(const bridge::Bridge& bridge, const LogSink& log,
                                 const std::optional<QString>& data_dir,
                                 const std::function<void()>& on_scan_done) {
    bridge::PackageListing listing =
        fetch_package_listing(bridge, bridge::PackageFilter::third_party);
    if (listing.failure) {
        // Here the callback comes before the error line. On the empty path below, it comes after
        // the log line instead.
        on_scan_done();
        log(USER_LISTING_FAILED + *listing.failure);
        return {};
    }
    const QStringList packages = packages_to_rate(std::move(listing.names));
    // A list that only held whitelisted names also ends up here.
    if (packages.isEmpty()) {
        log(NO_USER_APPS);
        on_scan_done();
        return {};
    }
    log(APPS_FOUND.arg(packages.size()));

    // The queries run one after another. A failed query only leaves its own set empty, which
    // lowers some scores without any log line.
    DeviceFindings findings;
    findings.overlay_pkgs =
        guarded_query(bridge, &bridge::Bridge::query_overlay, bridge::parse_overlay_query);
    findings.boot_pkgs =
        guarded_query(bridge, &bridge::Bridge::query_boot_receivers, bridge::parse_boot_query);
    findings.admin_pkgs =
        guarded_query(bridge, &bridge::Bridge::query_device_policy, bridge::parse_admin_query);
    log(QUERY_COUNTS.arg(findings.overlay_pkgs.size())
            .arg(findings.boot_pkgs.size())
            .arg(findings.admin_pkgs.size()));

    // The list is read anew for each scan: nothing of it is held between operations.
    QList<ScanResult> results = rate_packages(packages, findings, load_blocked_list(data_dir));
    // Counted after sorting; the counts do not depend on order.
    const RiskCounts counts = count_risks(results);
    log(ANALYSIS_DONE.arg(counts.high).arg(counts.suspicious));
    // Called after the outcome lines, before the caller gets the results.
    on_scan_done();
    return results;
}

/*
 * Rates user apps by how they appear in three device queries and by their names. Each query's
 * output is parsed line by line into a package set held in DeviceFindings. run_guarded_query turns
 * any failure into an empty or partial set. rate_package adds a fixed weight per finding and maps
 * the sum to a level; rate_packages rates a whole list and orders it by score, and count_risks
 * tallies the HIGH and SUSPICIOUS results.
 */
#include "scan/smart_scan.h"

#include <QRegularExpression>
#include <QStringTokenizer>

#include <algorithm>
#include <exception>

#include "device/adb_commands.h"
#include "device/adb_run.h"
#include "scan/package_tables.h"

using namespace Qt::StringLiterals;

namespace {

constexpr QLatin1StringView RISK_HIGH = "HIGH"_L1;
constexpr QLatin1StringView RISK_SUSPICIOUS = "SUSPICIOUS"_L1;
constexpr QLatin1StringView RISK_SAFE = "SAFE"_L1;

// All four findings together give 5 + 4 + 2 + 3 = 14, the top of the score range; a boot receiver
// blocked before adds 0 in place of 2.
constexpr int ADMIN_WEIGHT = 5, OVERLAY_WEIGHT = 4, BOOT_WEIGHT = 2, ADWARE_WEIGHT = 3;
constexpr const char* REASON_ADMIN = "Has Device Administrator access";
constexpr const char* REASON_OVERLAY = "Can show popup/overlay ads";
constexpr const char* REASON_BOOT_DISABLED = "Auto-start previously disabled \u2713";
constexpr const char* REASON_BOOT = "Auto-starts on boot";
constexpr const char* REASON_ADWARE = "Matches known adware pattern";

// Calls `take` with each line of `text`, trimmed at both ends.
template <typename F>
void for_each_trimmed_line(const QString& text, F&& take) {
    for (QStringView line : qTokenize(text, u'\n')) take(line.trimmed());
}

// A query output of many thousand lines would otherwise rehash its set again and again.
void reserve_for_lines(const QString& text, QSet<QString>& into) {
    // One slot per line: the newline count plus one for a last line without a newline.
    into.reserve(into.size() + text.count(u'\n') + 1);
}

}  // namespace

QLatin1StringView risk_text(RiskLevel risk) {
    switch (risk) {
        case RiskLevel::HIGH:
            return RISK_HIGH;
        case RiskLevel::SUSPICIOUS:
            return RISK_SUSPICIOUS;
        case RiskLevel::SAFE:
            break;
    }
    return RISK_SAFE;
}

RiskLevel risk_for_score(int score) {
    // E.g. overlay alone (4) is HIGH, adware alone (3) or boot alone (2) is SUSPICIOUS, and a
    // blocked boot receiver alone (0) is SAFE.
    if (score >= 4) return RiskLevel::HIGH;
    if (score >= 2) return RiskLevel::SUSPICIOUS;
    return RiskLevel::SAFE;
}

QStringList packages_to_rate(QStringList listed) {
    // QString's order is by UTF-16 code unit, so "Z..." sorts before "a...".
    std::sort(listed.begin(), listed.end());
    // Whitelisted names are removed after sorting; removeIf keeps the rest in sorted order.
    listed.removeIf(is_whitelisted);
    return listed;
}

void parse_overlay_query(const QString& std_out, QSet<QString>& into) {
    reserve_for_lines(std_out, into);
    for_each_trimmed_line(std_out, [&](QStringView line) {
        // Each trimmed line that is not blank is taken whole as a package name.
        if (!line.isEmpty()) into.insert(line.toString());
    });
}

void parse_boot_query(const QString& std_out, QSet<QString>& into) {
    reserve_for_lines(std_out, into);
    // A receiver line reads "com.example.app/.BootReceiver"; the package is before the slash.
    for_each_trimmed_line(std_out, [&](QStringView line) {
        const qsizetype slash = line.indexOf(u'/');
        // Lines without a slash are skipped; a line starting with a slash would insert an empty
        // name.
        if (slash >= 0) into.insert(line.first(slash).toString());
    });
}

void parse_admin_query(const QString& std_out, QSet<QString>& into) {
    // Admins appear as "ComponentInfo{com.example.app/com.example.app.AdminReceiver}".
    static const QRegularExpression component(QStringLiteral("ComponentInfo\\{([^/}]+)"));
    static constexpr QLatin1StringView marker = "ComponentInfo{"_L1;
    for_each_trimmed_line(std_out, [&](QStringView line) {
        // The plain substring test turns most lines away before the regular expression runs.
        if (!line.contains(marker)) return;
        const QRegularExpressionMatch match = component.match(line);
        if (match.hasMatch()) into.insert(match.capturedView(1).trimmed().toString());
    });
}

QSet<QString> run_guarded_query(const QString& adb, const QStringList& arguments,
                                QueryParser parse) {
    QSet<QString> found;
    try {
        // Only std::exception and types derived from it are caught; names a parser inserted before
        // throwing stay in `found`.
        parse(run_adb(adb, arguments, true, adb_cmd::QUERY_TIMEOUT).std_out, found);
    } catch (const std::exception&) {
        // Passed over on purpose: a missing finding only lowers the scores of this scan.
    }
    return found;
}

ScanResult rate_package(const QString& package, const DeviceFindings& findings,
                        const QSet<QString>& already_disabled) {
    ScanResult r;
    r.package = package;
    // The admin and boot findings are also kept on the result as flags, apart from the score.
    r.is_admin = findings.admin_pkgs.contains(package);
    r.in_boot = findings.boot_pkgs.contains(package);
    // Made once; every result shares them.
    static const QString admin = QString::fromUtf8(REASON_ADMIN);
    static const QString overlay = QString::fromUtf8(REASON_OVERLAY);
    static const QString boot_disabled = QString::fromUtf8(REASON_BOOT_DISABLED);
    static const QString boot = QString::fromUtf8(REASON_BOOT);
    static const QString adware = QString::fromUtf8(REASON_ADWARE);
    const auto add = [&r](int weight, const QString& reason) {
        r.score += weight;
        r.reasons.append(reason);
    };
    if (r.is_admin) add(ADMIN_WEIGHT, admin);
    if (findings.overlay_pkgs.contains(package)) add(OVERLAY_WEIGHT, overlay);
    if (r.in_boot) {
        // A receiver blocked before cannot start the app any more; say so, but weigh nothing.
        if (already_disabled.contains(package)) {
            add(0, boot_disabled);
        } else {
            add(BOOT_WEIGHT, boot);
        }
    }
    // The name test runs for every package, whatever the device findings were.
    if (matches_adware_pattern(package)) add(ADWARE_WEIGHT, adware);
    r.risk = risk_for_score(r.score);
    return r;
}

QList<ScanResult> rate_packages(const QStringList& packages, const DeviceFindings& findings,
                                const QSet<QString>& already_disabled) {
    QList<ScanResult> results;
    results.reserve(packages.size());
    for (const QString& package : packages)
        results.append(rate_package(package, findings, already_disabled));
    // stable_sort keeps equal scores in the order of `packages`, which packages_to_rate sorted by
    // name.
    std::stable_sort(results.begin(), results.end(),
                     [](const ScanResult& a, const ScanResult& b) { return a.score > b.score; });
    return results;
}

RiskCounts count_risks(const QList<ScanResult>& results) {
    RiskCounts counts;
    for (const ScanResult& r : results) {
        // SAFE results are not counted.
        if (r.risk == RiskLevel::HIGH) ++counts.high;
        if (r.risk == RiskLevel::SUSPICIOUS) ++counts.suspicious;
    }
    return counts;
}

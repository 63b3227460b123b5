// The smart scan's analysis: which user apps to rate, the three device queries, and the rating.
#pragma once

#include <QLatin1StringView>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

// The rating of one app, from its score.
enum class RiskLevel { HIGH, SUSPICIOUS, SAFE };

// "HIGH", "SUSPICIOUS" or "SAFE".
QLatin1StringView risk_text(RiskLevel risk);

// HIGH from 4, SUSPICIOUS from 2, SAFE below.
RiskLevel risk_for_score(int score);

// One analysed app.
struct ScanResult {
    QString package;
    int score = 0;  // 0 to 14
    RiskLevel risk = RiskLevel::SAFE;
    QStringList reasons;   // one per finding, in rule order
    bool in_boot = false;  // receives the end of start-up, blocked before or not
    bool is_admin = false;
};

// What the three device queries found, over the whole phone.
struct DeviceFindings {
    QSet<QString> overlay_pkgs;
    QSet<QString> boot_pkgs;
    QSet<QString> admin_pkgs;
};

// The listed user apps to rate: sorted by character code, whitelisted names dropped. Names are
// not de-duplicated.
QStringList packages_to_rate(QStringList listed);

// Line rules of the three queries. Each adds to `into` as it goes, so a failure part-way leaves
// what was found before it.
void parse_overlay_query(const QString& std_out, QSet<QString>& into);
void parse_boot_query(const QString& std_out, QSet<QString>& into);
void parse_admin_query(const QString& std_out, QSet<QString>& into);

using QueryParser = void (*)(const QString&, QSet<QString>&);

// One query of the scan: runs `arguments` with the query time limit and parses its output. Any
// failure ends this query alone, without a word: the scan goes on with fewer findings.
QSet<QString> run_guarded_query(const QString& adb, const QStringList& arguments,
                                QueryParser parse);

// Rates one app by the findings and the names whose auto-start was blocked before.
ScanResult rate_package(const QString& package, const DeviceFindings& findings,
                        const QSet<QString>& already_disabled);

// Rates every package and sorts by score, highest first; equal scores keep their order.
QList<ScanResult> rate_packages(const QStringList& packages, const DeviceFindings& findings,
                                const QSet<QString>& already_disabled);

struct RiskCounts {
    qsizetype high = 0;
    qsizetype suspicious = 0;
};
RiskCounts count_risks(const QList<ScanResult>& results);

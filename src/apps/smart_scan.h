// The smart scan: which user apps to rate, the three device queries, the rating, and the job.
#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "bridge/bridge.h"
#include "platform/log_sink.h"

// The rating of one app, from its score.
enum class RiskLevel { high, suspicious, safe };

// A score from 4 up is high, from 2 up suspicious, below that safe.
RiskLevel risk_for_score(int score);

// One analyzed app.
struct ScanResult {
    QString package;
    int score = 0;  // 0 to 14
    RiskLevel risk = RiskLevel::safe;
    QStringList reasons;   // one per finding, in rule order
    bool in_boot = false;  // has a receiver of BOOT_COMPLETED, blocked before or not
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

// The whole scan on a worker: lists the user apps, runs the three queries (each failure passed
// over: it only lowers the scores), rates with the blocked list of `data_dir`, and logs its lines.
// `on_scan_done` is called once, when the scan's runs are over: after the outcome lines, or before
// the error line when the listing fails. Gives back the rated apps, highest score first.
QList<ScanResult> run_smart_scan(const bridge::Bridge& bridge, const LogSink& log,
                                 const std::optional<QString>& data_dir,
                                 const std::function<void()>& on_scan_done);

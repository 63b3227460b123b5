// Cost of the smart scan's own work on a large phone: parsing the listing and the three query
// outputs, the whitelist filter, rating and sorting. The bridge is not involved.
#include <QSet>
#include <QString>

#include <benchmark/benchmark.h>

#include "apps/package_tables.h"
#include "apps/smart_scan.h"
#include "bridge/parsers.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Number of packages in the listing.
constexpr int APPS = 10000;
// Number of lines in each of the three query outputs.
constexpr int QUERY_LINES = 10000;

// Names of varied shape: some adware-like, some whitelisted, some upper-case.
QString app_name(int i) {
    // Cycles by i % 10: 0 gives a cleaner name, 1 a quorvel name, 2 a capitalised name, and 3 to 9
    // a plain name. For example, i = 12 gives "Com.Vendor12.App".
    switch (i % 10) {
        case 0:
            return u"com.fast%1.cleaner"_s.arg(i);
        case 1:
            return u"com.quorvel.tool%1"_s.arg(i);
        case 2:
            return u"Com.Vendor%1.App"_s.arg(i);
        default:
            return u"com.vendor%1.app.module"_s.arg(i);
    }
}

struct PhoneOutputs {
    QString listing, overlay, boot, policy;
};

PhoneOutputs make_outputs() {
    PhoneOutputs o;
    // One "package:" line per app.
    for (int i = 0; i < APPS; ++i) o.listing += u"package:"_s + app_name(i) + u'\n';
    // Each query reports every third app and as many system apps again.
    for (int i = 0; i < QUERY_LINES; ++i) {
        // Odd i picks app_name(i * 3 % APPS). For example, i = 3335 gives 10005 % 10000 = 5, which
        // is app_name(5). Even i gives a system name.
        const QString name = i % 2 ? app_name(i * 3 % APPS) : u"com.android.system%1"_s.arg(i);
        o.overlay += name + u'\n';
        o.boot += u"  "_s + name + u"/.BootReceiver\n"_s;
        // Only lines with i % 4 == 0 are admin lines. Since i is then even, they always name
        // system apps. The other three lines in four are filler.
        o.policy += i % 4 ? u"    policy line %1 of the dump\n"_s.arg(i)
                          : u"  admin=ComponentInfo{"_s + name + u"/.AdminReceiver}\n"_s;
    }
    return o;
}

void BM_SmartScanAnalysis(benchmark::State& state) {
    const PhoneOutputs o = make_outputs();
    QSet<QString> blocked;
    // Every seventh name (0, 7, 14, …), about 1,429 of them.
    for (int i = 0; i < APPS; i += 7) blocked.insert(app_name(i));
    for (auto _ : state) {
        // The whole pipeline is timed: listing parse, filtering, all three queries, rating and
        // counting.
        const QStringList packages = packages_to_rate(bridge::parse_package_listing(o.listing));
        DeviceFindings f;
        bridge::parse_overlay_query(o.overlay, f.overlay_pkgs);
        bridge::parse_boot_query(o.boot, f.boot_pkgs);
        bridge::parse_admin_query(o.policy, f.admin_pkgs);
        const QList<ScanResult> results = rate_packages(packages, f, blocked);
        benchmark::DoNotOptimize(count_risks(results));
    }
}
BENCHMARK(BM_SmartScanAnalysis)->Unit(benchmark::kMillisecond);

// The same work step by step, to see where the time goes.
void BM_SmartScanStep(benchmark::State& state) {
    // Inputs are prepared outside the loop, so each case times its own step on ready-made data.
    const PhoneOutputs o = make_outputs();
    const QStringList packages = packages_to_rate(bridge::parse_package_listing(o.listing));
    DeviceFindings f;
    bridge::parse_overlay_query(o.overlay, f.overlay_pkgs);
    bridge::parse_boot_query(o.boot, f.boot_pkgs);
    bridge::parse_admin_query(o.policy, f.admin_pkgs);
    static constexpr const char* steps[] = {
        "listing",     "sort and whitelist", "overlay query",    "boot query",
        "admin query", "rating and sort",    "adware test alone"};
    // The label is indexed by the same 0 to 6 range that DenseRange registers.
    state.SetLabel(steps[state.range(0)]);
    for (auto _ : state) {
        // Created anew in every iteration, so each query parser starts from an empty set.
        QSet<QString> into;
        switch (state.range(0)) {
            case 0:
                benchmark::DoNotOptimize(bridge::parse_package_listing(o.listing));
                break;
            case 1:
                benchmark::DoNotOptimize(packages_to_rate(packages));
                break;
            case 2:
                bridge::parse_overlay_query(o.overlay, into);
                break;
            case 3:
                bridge::parse_boot_query(o.boot, into);
                break;
            case 4:
                bridge::parse_admin_query(o.policy, into);
                break;
            case 5:
                // Rated with an empty block set, unlike the full benchmark.
                benchmark::DoNotOptimize(rate_packages(packages, f, {}));
                break;
            case 6:
                for (const QString& p : packages)
                    benchmark::DoNotOptimize(matches_adware_pattern(p));
                break;
        }
        // Keeps the parsers' output alive for cases 2 to 4. In the other cases it is empty.
        benchmark::DoNotOptimize(into);
    }
}
BENCHMARK(BM_SmartScanStep)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

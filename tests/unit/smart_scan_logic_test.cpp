/*
 * Checks the adware rating steps: packages_to_rate filters and orders the listed names,
 * rate_package turns device findings and the blocked set into a score, risk level and reasons, and
 * rate_packages orders those results for display. count_risks then tallies the ordered results per
 * level. The parameterised cases fix each finding's weight and reason text, and the ordering tests
 * fix both the sort key and its stability.
 */
#include <gtest/gtest.h>

#include "apps/smart_scan.h"
#include "support/case_names.h"

using namespace Qt::Literals::StringLiterals;

namespace {

using case_names::PrintTo;

using Names = QSet<QString>;

// The filter is case-sensitive: "com.quorvel.helper" is dropped but "com.Quorvel.notours" stays.
// Code-unit order puts capitals first, and the duplicate "com.alpha" is kept twice.
TEST(Rating, PackagesToRateSortByCharacterCodeWithoutWhitelisted) {
    const QStringList listed{
        "com.zeta",           "com.google.android.gms", "Com.Upper",           "com.alpha",
        "com.quorvel.helper", "com.google.android.gsf", "com.Quorvel.notours", "com.alpha"};
    EXPECT_EQ(packages_to_rate(listed), (QStringList{"Com.Upper", "com.Quorvel.notours",
                                                     "com.alpha", "com.alpha", "com.zeta"}));
    EXPECT_TRUE(packages_to_rate({"com.google.android.gms", "com.quorvel.x"}).isEmpty());
}

// The defaults describe a plain "com.x" with no findings, scoring 0 and safe, so each case sets
// only what differs.
struct RatingCase {
    const char* name;
    const char* package = "com.x";
    bool admin = false, overlay = false, boot = false, blocked = false;
    int score = 0;
    RiskLevel risk = RiskLevel::safe;
    QStringList reasons{};
};

class Rating : public ::testing::TestWithParam<RatingCase> {};

TEST_P(Rating, WeighsFindingsInRuleOrder) {
    const RatingCase& c = GetParam();
    const QString pkg = QString::fromLatin1(c.package);
    DeviceFindings f;
    if (c.admin) f.admin_pkgs.insert(pkg);
    if (c.overlay) f.overlay_pkgs.insert(pkg);
    if (c.boot) f.boot_pkgs.insert(pkg);
    // The blocked set holds the package only in blocked cases, standing for an auto-start that was
    // already disabled.
    const Names blocked = c.blocked ? Names{pkg} : Names{};

    const ScanResult r = rate_package(pkg, f, blocked);
    EXPECT_EQ(r.package, pkg);
    EXPECT_EQ(r.score, c.score);
    EXPECT_EQ(r.risk, c.risk);
    EXPECT_EQ(r.reasons, c.reasons);
    EXPECT_EQ(r.in_boot, c.boot);
    EXPECT_EQ(r.is_admin, c.admin);
}

// Weights read from the cases: admin 5, overlay 4, boot 2, and a name pattern such as "cleaner" or
// "booster" 3. Everything sums to 5+4+2+3=14, with reasons in that same order. A blocked boot
// receiver scores nothing and swaps the boot reason for the "previously disabled" one.
INSTANTIATE_TEST_SUITE_P(
    Cases, Rating,
    ::testing::Values(
        RatingCase{.name = "Everything",
                   .package = "com.x.cleaner",
                   .admin = true,
                   .overlay = true,
                   .boot = true,
                   .score = 14,
                   .risk = RiskLevel::high,
                   .reasons = {"Has Device Administrator access", "Can show popup/overlay ads",
                               "Auto-starts on boot", "Matches known adware pattern"}},
        RatingCase{.name = "AdminAlone",
                   .admin = true,
                   .score = 5,
                   .risk = RiskLevel::high,
                   .reasons = {"Has Device Administrator access"}},
        RatingCase{.name = "OverlayAlone",
                   .overlay = true,
                   .score = 4,
                   .risk = RiskLevel::high,
                   .reasons = {"Can show popup/overlay ads"}},
        RatingCase{.name = "BootAlone",
                   .boot = true,
                   .score = 2,
                   .risk = RiskLevel::suspicious,
                   .reasons = {"Auto-starts on boot"}},
        RatingCase{.name = "NameAlone",
                   .package = "com.x.booster",
                   .score = 3,
                   .risk = RiskLevel::suspicious,
                   .reasons = {"Matches known adware pattern"}},
        RatingCase{.name = "BootAndName",
                   .package = "com.x.booster",
                   .boot = true,
                   .score = 5,
                   .risk = RiskLevel::high,
                   .reasons = {"Auto-starts on boot", "Matches known adware pattern"}},
        RatingCase{.name = "BlockedBootReceiver",
                   .boot = true,
                   .blocked = true,
                   .reasons = {u"Auto-start previously disabled \u2713"_s}},
        RatingCase{.name = "BlockedButNoReceiver", .blocked = true}, RatingCase{.name = "Nothing"}),
    ByCaseName());

// A score of 1 is safe, 2 and 3 are suspicious, and 4 or more is high. So BootAlone at 2 is
// suspicious and BootAndName at 2+3=5 is high.
TEST(RiskLevel, BoundsCountEquality) {
    EXPECT_EQ(risk_for_score(1), RiskLevel::safe);
    EXPECT_EQ(risk_for_score(2), RiskLevel::suspicious);
    EXPECT_EQ(risk_for_score(3), RiskLevel::suspicious);
    EXPECT_EQ(risk_for_score(4), RiskLevel::high);
}

// m.overlay scores 4, both boot packages score 2 and the plain ones 0. Ties keep the code-unit
// order from packages_to_rate, so "B.boot" precedes "a.boot" and "A.plain" precedes "z.plain".
// That yields one high and two suspicious.
TEST(Rating, HighestScoreFirstEqualScoresKeepNameOrder) {
    DeviceFindings f;
    f.boot_pkgs = {"a.boot", "B.boot"};
    f.overlay_pkgs = {"m.overlay"};
    const QStringList packages =
        packages_to_rate({"z.plain", "a.boot", "m.overlay", "B.boot", "A.plain"});
    const QList<ScanResult> results = rate_packages(packages, f, {});
    QStringList order;
    for (const ScanResult& r : results) order.append(r.package);
    EXPECT_EQ(order, (QStringList{"m.overlay", "B.boot", "a.boot", "A.plain", "z.plain"}));

    const RiskCounts counts = count_risks(results);
    EXPECT_EQ(counts.high, 1);
    EXPECT_EQ(counts.suspicious, 2);

    // Enough names that an unstable sort would reorder the ties.
    QStringList many;
    // The names run com.app00 to com.app39, padded to two digits so character order matches
    // numeric order.
    for (int i = 0; i < 40; ++i) many.append(u"com.app%1"_s.arg(i, 2, 10, QChar(u'0')));
    f.boot_pkgs = {u"com.app20"_s};
    QStringList expected = many;
    // Only com.app20 scores, so it moves to the front while the other 39 ties must keep their
    // input order.
    expected.move(20, 0);
    order.clear();
    for (const ScanResult& r : rate_packages(many, f, {})) order.append(r.package);
    EXPECT_EQ(order, expected);
}

}  // namespace

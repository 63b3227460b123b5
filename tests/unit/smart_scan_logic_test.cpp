#include <gtest/gtest.h>

#include "scan/smart_scan.h"

namespace {

using Names = QSet<QString>;

TEST(PackagesToRate, SortsByCharacterCodeAndDropsWhitelisted) {
    const QStringList listed{
        "com.zeta",           "com.google.android.gms", "Com.Upper",           "com.alpha",
        "com.quorvel.helper", "com.google.android.gsf", "com.Quorvel.notours", "com.alpha"};
    EXPECT_EQ(packages_to_rate(listed), (QStringList{"Com.Upper", "com.Quorvel.notours",
                                                     "com.alpha", "com.alpha", "com.zeta"}));
    EXPECT_TRUE(packages_to_rate({"com.google.android.gms", "com.quorvel.x"}).isEmpty());
}

struct QueryCase {
    const char* name;
    QueryParser parse;
    const char* std_out;
    Names expected;
};

class QueryParsing : public ::testing::TestWithParam<QueryCase> {};

TEST_P(QueryParsing, AddsNamesByTheLineRule) {
    Names found;
    GetParam().parse(QString::fromLatin1(GetParam().std_out), found);
    EXPECT_EQ(found, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QueryParsing,
    ::testing::Values(
        QueryCase{"OverlayTakesWholeLinesSkipsBlanks",
                  parse_overlay_query,
                  "com.a\n\n   \n  com.b x  \ncom.a\n",
                  {"com.a", "com.b x"}},
        QueryCase{"BootTakesTextBeforeFirstSlash",
                  parse_boot_query,
                  "  com.a/.Boot  \ncom.a/.Other\nno slash here\ncom.b/x/y\n",
                  {"com.a", "com.b"}},
        QueryCase{"BootNothingWithoutSlash", parse_boot_query, "Receiver Resolver Table:\n", {}},
        QueryCase{"AdminTakesPackageOfComponent",
                  parse_admin_query,
                  "  admin=ComponentInfo{com.a/com.a.Admin}\n"
                  "ComponentInfo{ com.b }\nComponentInfo{com.c/x} ComponentInfo{com.d/y}\n",
                  {"com.a", "com.b", "com.c"}},
        QueryCase{"AdminEmptyComponentGivesNothing",
                  parse_admin_query,
                  "ComponentInfo{}\nComponentInfo{/x}\nno component\n",
                  {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct RatingCase {
    const char* name;
    const char* package;
    bool admin, overlay, boot, blocked;
    int score;
    RiskLevel risk;
    QStringList reasons;
};

class Rating : public ::testing::TestWithParam<RatingCase> {};

TEST_P(Rating, WeighsFindingsInRuleOrder) {
    const RatingCase& c = GetParam();
    const QString pkg = QString::fromLatin1(c.package);
    DeviceFindings f;
    if (c.admin) f.admin_pkgs.insert(pkg);
    if (c.overlay) f.overlay_pkgs.insert(pkg);
    if (c.boot) f.boot_pkgs.insert(pkg);
    const Names blocked = c.blocked ? Names{pkg} : Names{};

    const ScanResult r = rate_package(pkg, f, blocked);
    EXPECT_EQ(r.package, pkg);
    EXPECT_EQ(r.score, c.score);
    EXPECT_EQ(r.risk, c.risk);
    EXPECT_EQ(r.reasons, c.reasons);
    EXPECT_EQ(r.in_boot, c.boot);
    EXPECT_EQ(r.is_admin, c.admin);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Rating,
    ::testing::Values(
        RatingCase{"Everything",
                   "com.x.cleaner",
                   true,
                   true,
                   true,
                   false,
                   14,
                   RiskLevel::HIGH,
                   {"Has Device Administrator access", "Can show popup/overlay ads",
                    "Auto-starts on boot", "Matches known adware pattern"}},
        RatingCase{"AdminAlone",
                   "com.x",
                   true,
                   false,
                   false,
                   false,
                   5,
                   RiskLevel::HIGH,
                   {"Has Device Administrator access"}},
        RatingCase{"OverlayAlone",
                   "com.x",
                   false,
                   true,
                   false,
                   false,
                   4,
                   RiskLevel::HIGH,
                   {"Can show popup/overlay ads"}},
        RatingCase{"BootAlone",
                   "com.x",
                   false,
                   false,
                   true,
                   false,
                   2,
                   RiskLevel::SUSPICIOUS,
                   {"Auto-starts on boot"}},
        RatingCase{"NameAlone",
                   "com.x.booster",
                   false,
                   false,
                   false,
                   false,
                   3,
                   RiskLevel::SUSPICIOUS,
                   {"Matches known adware pattern"}},
        RatingCase{"BootAndName",
                   "com.x.booster",
                   false,
                   false,
                   true,
                   false,
                   5,
                   RiskLevel::HIGH,
                   {"Auto-starts on boot", "Matches known adware pattern"}},
        RatingCase{"BlockedBootReceiver",
                   "com.x",
                   false,
                   false,
                   true,
                   true,
                   0,
                   RiskLevel::SAFE,
                   {QString::fromUtf8("Auto-start previously disabled \u2713")}},
        RatingCase{
            "BlockedButNoReceiver", "com.x", false, false, false, true, 0, RiskLevel::SAFE, {}},
        RatingCase{"Nothing", "com.x", false, false, false, false, 0, RiskLevel::SAFE, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RiskLevel, BoundsCountEqualityAndTexts) {
    EXPECT_EQ(risk_for_score(1), RiskLevel::SAFE);
    EXPECT_EQ(risk_for_score(2), RiskLevel::SUSPICIOUS);
    EXPECT_EQ(risk_for_score(3), RiskLevel::SUSPICIOUS);
    EXPECT_EQ(risk_for_score(4), RiskLevel::HIGH);
    EXPECT_EQ(risk_text(RiskLevel::HIGH), QLatin1StringView("HIGH"));
    EXPECT_EQ(risk_text(RiskLevel::SUSPICIOUS), QLatin1StringView("SUSPICIOUS"));
    EXPECT_EQ(risk_text(RiskLevel::SAFE), QLatin1StringView("SAFE"));
}

TEST(RatePackages, HighestScoreFirstEqualScoresKeepNameOrder) {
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
}

}  // namespace

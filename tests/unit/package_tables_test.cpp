/*
 * Checks the fixed package tables and the two matchers built on them. The bloatware table must
 * keep its row order, count and unique package keys. The adware patterns must be lower case,
 * distinct and in order. Adware matching is a plain substring test on the lower-cased name, while
 * the whitelist is a case-sensitive check for exact names and a prefix.
 */
#include <QSet>

#include <gtest/gtest.h>

#include "apps/package_tables.h"
#include "support/case_names.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Rows 35 and 36 have different packages but the same label, so labels may repeat. The set of 45
// keys shows that the packages may not.
TEST(PackageTables, BloatwareRowsKeepTheirOrderAndKeysAreUnique) {
    ASSERT_EQ(KNOWN_BLOATWARE.size(), 45u);
    EXPECT_EQ(KNOWN_BLOATWARE.front().package, QStringView(u"com.samsung.android.bixby.agent"));
    EXPECT_EQ(KNOWN_BLOATWARE.front().label, QStringView(u"Samsung Bixby (voice assistant)"));
    EXPECT_EQ(KNOWN_BLOATWARE[35].package, QStringView(u"com.globe.globeone"));
    EXPECT_EQ(KNOWN_BLOATWARE[36].package, QStringView(u"ph.com.globe.globeone"));
    EXPECT_EQ(KNOWN_BLOATWARE[35].label, QStringView(u"GlobeOne"));
    EXPECT_EQ(KNOWN_BLOATWARE[36].label, QStringView(u"GlobeOne"));
    EXPECT_EQ(KNOWN_BLOATWARE.back().package, QStringView(u"com.google.android.youtube"));
    EXPECT_EQ(KNOWN_BLOATWARE.back().label, QStringView(u"YouTube (pre-installed)"));

    QSet<QString> keys;
    for (const KnownBloatware& row : KNOWN_BLOATWARE) keys.insert(row.package.toString());
    EXPECT_EQ(keys.size(), 45);
}

TEST(PackageTables, AdwarePatternsAreLowerCaseInOrder) {
    ASSERT_EQ(KNOWN_ADWARE_PATTERNS.size(), 27u);
    EXPECT_EQ(KNOWN_ADWARE_PATTERNS.front(), u"cleaner"_s);
    EXPECT_EQ(KNOWN_ADWARE_PATTERNS[6], u"virus"_s);
    EXPECT_EQ(KNOWN_ADWARE_PATTERNS[7], u"antivirus"_s);
    EXPECT_EQ(KNOWN_ADWARE_PATTERNS.back(), u"system.optimizer"_s);
    QSet<QString> distinct;
    // Each pattern must equal its own lower-cased form, or a lower-cased package name could never
    // contain it.
    for (QLatin1StringView pattern : KNOWN_ADWARE_PATTERNS) {
        EXPECT_EQ(QString(pattern), QString(pattern).toLower()) << pattern.data();
        distinct.insert(QString(pattern));
    }
    EXPECT_EQ(distinct.size(), 27);
}

struct AdwareCase {
    const char* package;
    bool matches;
};

// Lets gtest print a failing case as its quoted package name instead of raw struct bytes.
void PrintTo(const AdwareCase& c, std::ostream* os) {
    *os << '"' << c.package << '"';
}

class AdwarePattern : public ::testing::TestWithParam<AdwareCase> {};

TEST_P(AdwarePattern, MatchesPlainSubstringOfLowerCasedName) {
    EXPECT_EQ(matches_adware_pattern(QString::fromUtf8(GetParam().package)), GetParam().matches);
}

// Only whole patterns count: "com.x.clean" and "com.Pop" fail while "cleaner" and "popup" match.
// The empty name matches nothing. gtest needs each case name to be unique and made of letters,
// digits and underscores, so case_name must give such a name even for the empty package.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdwarePattern,
    ::testing::Values(
        AdwareCase{"COM.Example.Cleaner", true}, AdwareCase{"com.example.Speedup", true},
        // every character is lower-cased, not only the first of the match
        AdwareCase{"com.example.CLEANER", true}, AdwareCase{"com.battery.saver.pro", true},
        // the dot of "battery.saver" is a dot, not any character
        AdwareCase{"com.example.batterysaver", false}, AdwareCase{"com.cleanmaster.mguard", false},
        AdwareCase{"com.example.popuptimer", true}, AdwareCase{"com.flashlightapp", true},
        AdwareCase{"com.example.antivirus", true}, AdwareCase{"com.android.settings", false},
        AdwareCase{"com.whatsapp", false}, AdwareCase{"", false}, AdwareCase{"com.Pop", false},
        AdwareCase{"com.x.clean", false}, AdwareCase{"com.x.SYSTEM.Optimizer", true},
        AdwareCase{"popup", true}, AdwareCase{"com.caf\u00e9.cleaner", true},
        // lower-casing KELVIN SIGN gives "k"
        AdwareCase{"com.thin\u212askysoft", true}),
    [](const auto& info) { return case_name(info.param.package); });

struct WhitelistCase {
    const char* package;
    bool whitelisted;
};

void PrintTo(const WhitelistCase& c, std::ostream* os) {
    *os << '"' << c.package << '"';
}

class Whitelist : public ::testing::TestWithParam<WhitelistCase> {};

TEST_P(Whitelist, ExactNamesAndPrefixesAreCaseSensitive) {
    EXPECT_EQ(is_whitelisted(QString::fromLatin1(GetParam().package)), GetParam().whitelisted);
}

// The first two cases match exactly, and one more segment or one upper-case letter fails. The
// third group matches only as a prefix with its trailing dot at the start of the name: the bare
// prefix and the same text further in both fail, while a name containing "cleaner" under that
// prefix passes.
INSTANTIATE_TEST_SUITE_P(Cases, Whitelist,
                         ::testing::Values(WhitelistCase{"com.google.android.gms", true},
                                           WhitelistCase{"com.google.android.gsf", true},
                                           WhitelistCase{"com.google.android.gms.extra", false},
                                           WhitelistCase{"COM.google.android.gms", false},
                                           WhitelistCase{"com.quorvel.cleaner", true},
                                           WhitelistCase{"com.quorvel", false},
                                           WhitelistCase{"com.Quorvel.app", false},
                                           WhitelistCase{"org.com.quorvel.app", false}),
                         [](const auto& info) { return case_name(info.param.package); });

}  // namespace

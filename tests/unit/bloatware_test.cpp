/*
 * Tests find_bloatware, which keeps the installed names found in its table and returns each with
 * its label. Results follow the table's order, not the order of the listing.
 */
#include <gtest/gtest.h>

#include "apps/bloatware.h"

using namespace Qt::Literals::StringLiterals;

namespace {

QStringList packages_of(const QList<BloatwareEntry>& found) {
    QStringList names;
    for (const BloatwareEntry& e : found) names.append(e.package);
    return names;
}

// skydrive is listed first but comes out after bixby, so table order wins; com.android.phone is
// not in the table and is dropped.
TEST(FindBloatware, TableOrderAndLabelsWhateverTheListingOrder) {
    const QList<BloatwareEntry> found = find_bloatware(
        {"com.microsoft.skydrive", "com.android.phone", "com.samsung.android.bixby.agent"});
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0].package, u"com.samsung.android.bixby.agent"_s);
    EXPECT_EQ(found[0].label, u"Samsung Bixby (voice assistant)"_s);
    EXPECT_EQ(found[1].package, u"com.microsoft.skydrive"_s);
    EXPECT_EQ(found[1].label, u"OneDrive"_s);
}

TEST(FindBloatware, BothGlobeOneRowsAreSeparateEntries) {
    // Both globeone names are found and come out in table order, com.globe.globeone first.
    EXPECT_EQ(packages_of(find_bloatware({"ph.com.globe.globeone", "com.globe.globeone"})),
              (QStringList{"com.globe.globeone", "ph.com.globe.globeone"}));
    EXPECT_EQ(packages_of(find_bloatware({"ph.com.globe.globeone"})),
              QStringList{"ph.com.globe.globeone"});
}

TEST(FindBloatware, NothingFromTheTable) {
    EXPECT_TRUE(find_bloatware({}).isEmpty());
    // Names match letter for letter.
    EXPECT_TRUE(find_bloatware({"COM.LINKEDIN.ANDROID", "com.linkedin"}).isEmpty());
}

}  // namespace

/*
 * Checks that parse_package_listing keeps each line that starts with "package:" and returns what
 * follows it, in listing order and with duplicates kept. Lines that start any other way, indented
 * ones included, are dropped. Trailing blanks and carriage returns are trimmed. The case label
 * becomes the test name.
 */
#include <gtest/gtest.h>

#include "scan/package_listing.h"

namespace {

struct ListingCase {
    const char* name;
    const char* std_out;
    QStringList expected;
};

class PackageListing : public ::testing::TestWithParam<ListingCase> {};

TEST_P(PackageListing, TakesOnlyLinesThatBeginWithThePrefix) {
    EXPECT_EQ(parse_package_listing(QString::fromLatin1(GetParam().std_out)), GetParam().expected);
}

// "PrefixRemovedWherever" shows that every "package:" in a taken line is removed, not only the
// leading one: "com.apackage:x" gives "com.ax".
INSTANTIATE_TEST_SUITE_P(
    Cases, PackageListing,
    ::testing::Values(
        ListingCase{"Empty", "", {}},
        ListingCase{"InListingOrder", "package:com.b\npackage:com.a\n", {"com.b", "com.a"}},
        ListingCase{"NoiseAndBlankLines",
                    "WARNING: linker: something\n\npackage:com.a\nerror: closed\n",
                    {"com.a"}},
        ListingCase{"LeadingBlankIsNotTaken", " package:com.a\n\tpackage:com.b\n", {}},
        ListingCase{"TrailingBlanksAndCarriageReturnRemoved", "package:com.a  \r\n", {"com.a"}},
        ListingCase{"PrefixRemovedWherever", "package:com.apackage:x\n", {"com.ax"}},
        ListingCase{"DuplicatesKept", "package:com.a\npackage:com.a", {"com.a", "com.a"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

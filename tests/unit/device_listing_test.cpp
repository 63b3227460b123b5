// Reading the device listing, the link rules, and the device line.
#include <gtest/gtest.h>

#include "device/device_line.h"
#include "device/device_listing.h"
#include "support/qt_print.h"

namespace {

// The same rules as the parser table: a tab then the state word, where "devices" counts as a
// substring; no tab, wrong case or a space after the tab gives neither flag.
TEST(DeviceListing, TabFollowedByTheStateWordAnywhereInALine) {
    const struct {
        const char* listing;
        bool connected;
        bool unauthorized;
    } cases[] = {
        {"List of devices attached\nR58M\tdevice\n\n", true, false},
        {"List of devices attached\nR58M\tunauthorized\n\n", false, true},
        {"List of devices attached\nA\tdevice\nB\tunauthorized\n\n", true, true},
        {"x y\tdevices usb:1-1\n", true, false},  // a substring test: "devices" counts
        {"prefix R58M\tdevice product:x\n", true, false},
        {"List of devices attached\nR58M\toffline\n\n", false, false},
        {"R58M device\nR58M unauthorized\n", false, false},    // no tab
        {"R58M\tDEVICE\nR58M\tUnauthorized\n", false, false},  // case matters
        {"R58M\t device\n", false, false},
        {"* daemon started successfully\n", false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        const ListingFlags f = read_listing(QString::fromLatin1(c.listing));
        EXPECT_EQ(f.connected, c.connected) << c.listing;
        EXPECT_EQ(f.unauthorized, c.unauthorized) << c.listing;
    }
}

// Each row: the two flags, whether a phone is shown, the report expected, and whether it is shown
// afterwards.
TEST(LinkRules, FirstRuleThatHoldsAndTheStateItLeaves) {
    using L = LinkState;
    const struct {
        bool connected, unauthorized, shown;
        std::optional<LinkState> report;
        bool shown_after;
    } cases[] = {
        {true, false, false, L::connected, true},
        {true, true, false, L::connected, true},  // rule 1 is tested first
        {false, true, false, L::unauthorized, false},
        {false, false, true, L::disconnected, false},
        {false, false, false, std::nullopt, false},
        {true, false, true, std::nullopt, true},
        {false, true, true, std::nullopt, true},  // shown phone now unauthorised: nothing
        {true, true, true, std::nullopt, true},
    };
    for (const auto& c : cases) {
        // The rows give the order: connected wins; unauthorized is reported only when nothing is
        // shown; disconnected only when a phone is shown and neither flag is set; otherwise no
        // report.
        const auto report = link_report({c.connected, c.unauthorized}, c.shown);
        EXPECT_EQ(report, c.report) << c.connected << c.unauthorized << c.shown;
        // With no report the shown state stays as it was; with one, connected_after decides it.
        EXPECT_EQ(report ? connected_after(*report, c.shown) : c.shown, c.shown_after);
    }
}

// Brand upper-cased, values trimmed, then joined as "BRAND model  |  Android version".
TEST(DeviceLine, BrandUpperCasedAndValuesTrimmed) {
    EXPECT_EQ(device_info(property_value("samsung\r\n"), property_value("  Galaxy S21 Ultra \n"),
                          property_value("\t14\n")),
              "SAMSUNG Galaxy S21 Ultra  |  Android 14");
    EXPECT_EQ(device_info("Google", "Pixel 8a", "15 beta"), "GOOGLE Pixel 8a  |  Android 15 beta");
    // All three values come out empty, so what remains is the space after the brand, then "  |
    // Android ".
    EXPECT_EQ(device_info(property_value("\n"), property_value(""), property_value(" ")),
              " "
              "  |  Android ");
}

}  // namespace

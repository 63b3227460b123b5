// The link rules of a poll and the device line.
#include <gtest/gtest.h>

#include <optional>

#include "phone/device_line.h"
#include "phone/link_rules.h"
#include "support/qt_print.h"

namespace {

TEST(LinkRules, FirstRuleThatHoldsAndTheStateItLeaves) {
    using L = LinkState;
    const struct {
        bool connected = false, unauthorized = false, shown = false;
        std::optional<LinkState> report = std::nullopt;
        bool shown_after = false;
    } cases[] = {
        {.connected = true, .report = L::connected, .shown_after = true},
        // Rule 1 is tested first.
        {.connected = true, .unauthorized = true, .report = L::connected, .shown_after = true},
        {.unauthorized = true, .report = L::unauthorized},
        {.shown = true, .report = L::disconnected},
        {},
        {.connected = true, .shown = true, .shown_after = true},
        // A shown phone now unauthorized: nothing.
        {.unauthorized = true, .shown = true, .shown_after = true},
        {.connected = true, .unauthorized = true, .shown = true, .shown_after = true},
    };
    for (const auto& c : cases) {
        const auto report = link_report({c.connected, c.unauthorized}, c.shown);
        EXPECT_EQ(report, c.report) << c.connected << c.unauthorized << c.shown;
        EXPECT_EQ(report ? connected_after(*report, c.shown) : c.shown, c.shown_after);
    }
}

TEST(DeviceLine, BrandUpperCasedOnly) {
    EXPECT_EQ(device_info("samsung", "Galaxy S21 Ultra", "14"),
              "SAMSUNG Galaxy S21 Ultra  |  Android 14");
    EXPECT_EQ(device_info("Google", "Pixel 8a", "15 beta"), "GOOGLE Pixel 8a  |  Android 15 beta");
    EXPECT_EQ(device_info("", "", ""),
              " "
              "  |  Android ");
    // Values are put in as they are, even when they look like placeholders.
    EXPECT_EQ(device_info("a%2", "%1", "%3"), "A%2 %1  |  Android %3");
}

}  // namespace

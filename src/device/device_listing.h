// Reading the bridge's device listing, and the link report a poll gives.
#pragma once

#include <QString>

#include <optional>

enum class LinkState { connected, unauthorized, disconnected };

struct ListingFlags {
    bool connected = false;     // some line holds "\tdevice"
    bool unauthorized = false;  // some line holds "\tunauthorized"
};

// Plain, case-sensitive substring tests on each line of the listing's standard output.
ListingFlags read_listing(const QString& listing);

// The report of a poll: connected and unauthorized only while no phone is shown, disconnected
// only when one is shown and the listing has neither. Nothing when no rule holds.
std::optional<LinkState> link_report(const ListingFlags& flags, bool device_connected);

// The remembered state after `report`: an unauthorised phone is never remembered.
bool connected_after(LinkState report, bool device_connected);

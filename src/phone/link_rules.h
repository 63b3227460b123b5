// The link report a poll of the device listing gives, and the state it leaves.
#pragma once

#include <optional>

#include "bridge/parsers.h"

enum class LinkState { connected, unauthorized, disconnected };

// The report of a poll: connected and unauthorized only while no phone is shown, disconnected
// only when one is shown and the listing has neither. Nothing when no rule holds.
std::optional<LinkState> link_report(const bridge::ListingFlags& flags, bool device_connected);

// The remembered state after `report`: an unauthorized phone is never remembered.
bool connected_after(LinkState report, bool device_connected);

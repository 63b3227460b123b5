/*
 * Turns a poll's listing flags and the remembered state into at most one report, and gives the
 * state that report leaves.
 */
#include "phone/link_rules.h"

std::optional<LinkState> link_report(const bridge::ListingFlags& flags, bool device_connected) {
    // Connected is tested first, so a listing with both flags while nothing is shown reports
    // connected.
    if (flags.connected && !device_connected) return LinkState::connected;
    if (flags.unauthorized && !device_connected) return LinkState::unauthorized;
    if (!flags.connected && !flags.unauthorized && device_connected) return LinkState::disconnected;
    return std::nullopt;
}

bool connected_after(LinkState report, bool device_connected) {
    switch (report) {
        case LinkState::connected:
            return true;
        case LinkState::disconnected:
            return false;
        case LinkState::unauthorized:
            break;
    }
    return device_connected;
}

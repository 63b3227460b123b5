/*
 * Reduces a device listing to two flags, then derives a poll's report from those flags and the
 * remembered state; the detection loop calls all three in turn.
 */
#include "device/device_listing.h"

#include <QStringList>

ListingFlags read_listing(const QString& listing) {
    ListingFlags flags;
    for (const QString& line : listing.split(u'\n')) {
        // "R58M12ABCDE\tdevice": serial, a tab, the state.
        if (line.contains(QLatin1String("\tdevice"))) flags.connected = true;
        if (line.contains(QLatin1String("\tunauthorized"))) flags.unauthorized = true;
    }
    return flags;
}

std::optional<LinkState> link_report(const ListingFlags& flags, bool device_connected) {
    if (flags.connected && !device_connected) return LinkState::connected;
    // Tested after connected, so a listing that has both a ready phone and an unauthorized one
    // reports connected. Because connected_after leaves the state false, an unauthorized phone is
    // reported again on every poll.
    if (flags.unauthorized && !device_connected) return LinkState::unauthorized;
    // Example: an empty listing while a phone is shown gives disconnected; the next empty listing
    // gives nothing, since the state is then false.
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

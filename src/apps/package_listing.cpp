/*
 * A RunError thrown while listing or reading becomes the listing's failure message with no names;
 * any other exception propagates.
 */
#include "apps/package_listing.h"

bridge::PackageListing fetch_package_listing(const bridge::Bridge& bridge,
                                             bridge::PackageFilter filter) {
    try {
        return bridge::read_package_listing(bridge.list_packages(filter));
    } catch (const bridge::RunError& e) {
        bridge::PackageListing listing;
        listing.failure = QString::fromUtf8(e.what());
        return listing;
    }
}

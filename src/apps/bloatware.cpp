/*
 * Matches the phone's system packages against KNOWN_BLOATWARE. find_bloatware_on_phone fetches the
 * system listing and turns it into a set. find_bloatware then keeps the table rows whose package
 * is in that set. The function calls on_listing_done and finally logs a single outcome or error
 * line.
 */
#include "apps/bloatware.h"

#include "apps/package_listing.h"
#include "apps/package_tables.h"

using namespace Qt::Literals::StringLiterals;

namespace {
const QString SYSTEM_LISTING_FAILED = u"[ERROR] Could not list the pre-installed apps: "_s;
const QString NO_BLOATWARE = u"No known bloatware found on this device."_s;
const QString BLOATWARE_FOUND = u"Found %1 pre-installed bloatware apps."_s;
}  // namespace

QList<BloatwareEntry> find_bloatware(const QSet<QString>& system_pkgs) {
    QList<BloatwareEntry> found;
    // Walks the table rather than the set, so the entries come out in table order, with one hash
    // lookup per row.
    for (const KnownBloatware& row : KNOWN_BLOATWARE) {
        const QString package = row.package.toString();
        if (system_pkgs.contains(package)) found.append({package, row.label.toString()});
    }
    return found;
}

QList<BloatwareEntry> find_bloatware_on_phone(const bridge::Bridge& bridge, const LogSink& log,
                                              const std::function<void()>& on_listing_done) {
    const bridge::PackageListing listing =
        fetch_package_listing(bridge, bridge::PackageFilter::system);
    // The callback still runs on a failed listing, and before the error line, so the caller learns
    // that the listing ended on every path.
    if (listing.failure) {
        on_listing_done();
        log(SYSTEM_LISTING_FAILED + *listing.failure);
        return {};
    }
    const QStringList& names = listing.names;
    const QList<BloatwareEntry> found = find_bloatware(QSet<QString>(names.begin(), names.end()));
    // Called first, before the outcome line and before the caller gets the entries.
    on_listing_done();
    if (found.isEmpty()) {
        log(NO_BLOATWARE);
    } else {
        log(BLOATWARE_FOUND.arg(found.size()));
    }
    return found;
}

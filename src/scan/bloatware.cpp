/*
 * Picks out the known bloatware rows present in the phone's system package set, keeping each row's
 * label.
 */
#include "scan/bloatware.h"

#include "scan/package_tables.h"

QList<BloatwareEntry> find_bloatware(const QSet<QString>& system_pkgs) {
    QList<BloatwareEntry> found;
    for (const KnownBloatware& row : KNOWN_BLOATWARE) {
        const QString package(row.package);
        if (system_pkgs.contains(package)) found.append({package, QString(row.label)});
    }
    return found;
}

/*
 * Pulls package names out of the listing text, one per line that starts with the prefix.
 */
#include "scan/package_listing.h"

#include <QStringTokenizer>

using namespace Qt::StringLiterals;

QStringList parse_package_listing(const QString& std_out) {
    static constexpr QLatin1StringView prefix = "package:"_L1;
    QStringList names;
    for (QStringView line : qTokenize(std_out, u'\n')) {
        if (!line.startsWith(prefix)) continue;
        QStringView rest = line.sliced(prefix.size());
        // A line holding the prefix again has every copy removed; e.g. "package:a package:b"
        // leaves "a b".
        if (!rest.contains(prefix)) {
            names.append(rest.trimmed().toString());
        } else {
            names.append(rest.toString().remove(prefix).trimmed());
        }
    }
    return names;
}

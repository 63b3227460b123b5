// The bloatware finder's matching of the phone's system packages against KNOWN_BLOATWARE.
#pragma once

#include <QList>
#include <QSet>
#include <QString>

// One removable pre-installed app the phone carries.
struct BloatwareEntry {
    QString package;
    QString label;
};

// The rows of KNOWN_BLOATWARE whose package is in `system_pkgs`, in the table's order.
QList<BloatwareEntry> find_bloatware(const QSet<QString>& system_pkgs);

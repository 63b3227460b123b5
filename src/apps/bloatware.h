// The bloatware finder: the phone's system packages matched against KNOWN_BLOATWARE.
#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include <functional>

#include "bridge/bridge.h"
#include "platform/log_sink.h"

// One removable pre-installed app the phone carries.
struct BloatwareEntry {
    QString package;
    QString label;
};

// The rows of KNOWN_BLOATWARE whose package is in `system_pkgs`, in the table's order.
QList<BloatwareEntry> find_bloatware(const QSet<QString>& system_pkgs);

// The finder on a worker: lists the system packages and logs the outcome. `on_listing_done` is
// called once, as soon as the listing has ended, before the outcome line or the error line. Gives
// back the entries found.
QList<BloatwareEntry> find_bloatware_on_phone(const bridge::Bridge& bridge, const LogSink& log,
                                              const std::function<void()>& on_listing_done);

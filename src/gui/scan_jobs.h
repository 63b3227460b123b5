// The two scans of the device panel, run on workers with their buttons busy meanwhile.
#pragma once

#include <QList>

#include <functional>
#include <optional>

#include "apps/bloatware.h"
#include "apps/smart_scan.h"
#include "bridge/bridge.h"
#include "platform/log_sink.h"

class QPushButton;

// What a scan's results are handed to on the UI thread, after its button is back.
using SmartResultsStep = std::function<void(const QList<ScanResult>&)>;
using BloatwareResultsStep = std::function<void(const QList<BloatwareEntry>&)>;

// Shows `button` busy, logs the start line and runs the smart scan on a worker, with the blocked
// list of `data_dir`; the job restores the button through a hand-off, and when it rated at least
// one app a second hand-off gives `show_results` the results. An error that ends the job restores
// the button too and logs one "[ERROR] ..." line. UI thread only.
void start_smart_scan(QPushButton* button, const bridge::Bridge& bridge,
                      const std::optional<QString>& data_dir, const LogSink& log,
                      SmartResultsStep show_results);

// The same for the bloatware finder, whose `show_results` runs once it found at least one entry.
void start_bloatware_finder(QPushButton* button, const bridge::Bridge& bridge, const LogSink& log,
                            BloatwareResultsStep show_results);

// The two scans of the device panel, run on workers with their buttons busy meanwhile.
#pragma once

#include "bridge/bridge.h"
#include "platform/log_sink.h"

class QPushButton;

// Shows `button` busy, logs the start line and runs the smart scan on a worker; the job restores
// the button through a hand-off. An error that ends the job restores it too and logs one
// "[ERROR] ..." line. UI thread only.
void start_smart_scan(QPushButton* button, const bridge::Bridge& bridge, const LogSink& log);

// The same for the bloatware finder.
void start_bloatware_finder(QPushButton* button, const bridge::Bridge& bridge, const LogSink& log);

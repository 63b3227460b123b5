// The device line shown for a connected phone: brand, model and Android version.
#pragma once

#include <QString>

#include "bridge/bridge.h"

// "BRAND model  |  Android ver": only the brand changes case.
QString device_info(const QString& brand, const QString& model, const QString& ver);

// Reads brand, model and version, in that order, and forms the line. A run that fails ends the
// reads at once with its RunError.
QString read_device_info(const bridge::Bridge& bridge);

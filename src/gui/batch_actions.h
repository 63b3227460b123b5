// The step both result windows share when a batch button is pressed: close, log, start the batch.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include "bridge/bridge.h"
#include "platform/log_sink.h"

class QWidget;

// Uninstalls `ticked` (the window's ticked names in row order) on a worker. With nothing ticked
// it logs "No apps selected." and only closes `window`. `window` is closed and destroyed before the
// count line is logged and the batch starts. UI thread only.
void uninstall_ticked(QWidget* window, const QStringList& ticked, const bridge::Bridge& bridge,
                      const LogSink& log);

// The same for auto-start blocking, saving to the blocked list of `data_dir`.
void block_autostart_of_ticked(QWidget* window, const QStringList& ticked,
                               const bridge::Bridge& bridge, const std::optional<QString>& data_dir,
                               const LogSink& log);

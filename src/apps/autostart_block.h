// Auto-start blocking: keeps apps from starting on their own without uninstalling them.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include "bridge/bridge.h"
#include "platform/log_sink.h"

// For each of `packages` in order: disables its boot receivers for user 0, denies it the right to
// run in the background, stops it and adds it to the blocked list of `data_dir`, logging each
// step. One receiver query at the start finds the components; its failure means none. A run of a
// package's steps that cannot be carried out, or a background or stop run that the bridge says
// reached no phone, skips the rest of that package, its save included; a save that fails is
// logged and the batch goes on. Blocks until done, so call it on a worker.
void run_autostart_block(const bridge::Bridge& bridge, const QStringList& packages,
                         const std::optional<QString>& data_dir, const LogSink& log);

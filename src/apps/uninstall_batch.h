// The uninstall batch: removes apps for the phone's main user, then turns developer options off.
#pragma once

#include <QStringList>

#include "bridge/bridge.h"
#include "platform/log_sink.h"

// Uninstalls each of `packages` in order (data kept, user 0 only), logs a line per step and a
// summary, then switches developer options off, with a note in place of the closing lines when
// the switch fails. Each run is bounded by the bridge's batch_step limit; a run that cannot be
// carried out fails that package and the batch goes on. Blocks until the batch is done, so call
// it on a worker.
void run_uninstall_batch(const bridge::Bridge& bridge, const QStringList& packages,
                         const LogSink& log);

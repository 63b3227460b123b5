// Putting the bridge files into the bin folder: the presence rule, the checked download, and the
// check at start-up.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

#include "bridge/bridge.h"
#include "platform/log_sink.h"
#include "platform/settings.h"

namespace bridge {

// SHA-256 of `data` as lower-case hex.
QByteArray sha256_hex(const QByteArray& data);

// A bridge file counts as present only when it exists and its whole content has `expected_hex`
// as SHA-256 digest (any case); a file that cannot be read counts as missing.
bool bridge_file_present(const QString& path, const QByteArray& expected_hex);

// Creates `bin_dir` and fetches, in order, each of `files` that is not present, from
// `settings.base_url` plus its name. A body is written only when its digest matches. Reports
// through `log`; stops at the first failure. True when every file is in place.
bool fetch_bridge_files(const QString& bin_dir, const QStringList& files, const Settings& settings,
                        const LogSink& log);

// The start-up check. When the bridge program is present it logs so and calls `on_ready` at once,
// on the calling thread. Otherwise a worker fetches the files of the platform into the bridge
// program's folder and, when all are in place, logs so and calls `on_ready` on that worker.
void ensure_bridge(const Bridge& bridge, const Settings& settings, const LogSink& log,
                   const std::function<void()>& on_ready);

}  // namespace bridge

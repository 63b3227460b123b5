// Putting the bridge files into the bin folder: the presence rule and the checked download.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

#include "shell/settings.h"

// SHA-256 of `data` as lower-case hex.
QByteArray sha256_hex(const QByteArray& data);

// A bridge file counts as present only when it exists and its whole content has `expected_hex`
// as SHA-256 digest (any case); a file that cannot be read counts as missing.
bool bridge_file_present(const QString& path, const QByteArray& expected_hex);

// Creates `bin_dir` and fetches, in order, each of `files` that is not present, from
// `settings.base_url` plus its name. A body is written only when its digest matches. Reports
// through `log`; stops at the first failure. True when every file is in place.
bool fetch_bridge_files(const QString& bin_dir, const QStringList& files, const Settings& settings,
                        const std::function<void(const QString&)>& log);

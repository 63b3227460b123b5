// Writing a whole file so that no reader ever sees it half written.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Writes `bytes` to a temporary file beside `path` and renames it over `path` only when every
// byte is written: a write cut short by an error or by the process ending leaves the old file,
// or none. Nothing on success; otherwise why it failed.
std::optional<QString> save_file_atomically(const QString& path, const QByteArray& bytes);

// One run of the device bridge as a child process: the program, its arguments, its outputs.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>
#include <stdexcept>

// What a completed run gives back. A non-zero exit code is a result like any other.
struct AdbRunResult {
    int returncode = 0;
    // Text runs: both outputs decoded, every line end made "\n". Raw runs leave these empty.
    QString std_out;
    QString std_err;
    // Runs that do not read their output as text keep the bytes here.
    QByteArray raw_out;
    QByteArray raw_err;
};

// The run did not complete: the program could not start, ran past its time limit, or its output
// was not valid in the default code page.
class AdbRunError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

using AdbTimeout = std::optional<std::chrono::milliseconds>;

// Runs `adb` with `arguments` (each one argument, never a shell line), nothing on standard input,
// both outputs captured to their ends. Blocks the calling thread; call it from workers only.
AdbRunResult run_adb(const QString& adb, const QStringList& arguments, bool text,
                     AdbTimeout timeout = std::nullopt);

// The path of the bridge program inside `app_dir`'s bin folder.
QString adb_path(const QString& app_dir);

// Makes every "\r\n" and every lone "\r" a "\n".
QString normalize_line_ends(QString text);

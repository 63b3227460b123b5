// The device bridge: its program's path, found once, one checked run, and a typed call per command.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>
#include <stdexcept>

namespace bridge {

// What a completed run gives back. A non-zero exit code is a result like any other.
struct RunResult {
    int exit_code = 0;
    // Text runs: both outputs decoded, every line end made "\n". Raw runs leave these empty.
    QString out, err;
    // Raw runs: the exact bytes. Text runs leave these empty.
    QByteArray raw_out, raw_err;
};

// The run did not complete: the program could not start, ran past its time limit, or its output
// was not valid in the system's default code page. Callers decide what each means.
class RunError : public std::runtime_error {
  public:
    enum class Kind { could_not_start, timed_out, invalid_output };
    RunError(Kind kind, const std::string& what);
    Kind kind() const;

  private:
    Kind m_kind;
};

// Whether a run decodes its outputs as text or keeps their bytes.
enum class Output { text, raw };

// A run's time limit; nothing: it may take as long as it needs.
using Timeout = std::optional<std::chrono::milliseconds>;

// Time limits of the commands that have one; tests inject short ones.
struct Limits {
    std::chrono::milliseconds listing{5000};  // devices
    std::chrono::milliseconds query{10000};   // the three permission and receiver queries
    // The package listings are slow on a phone with many apps, but a bridge that never answers
    // must not leave a job button disabled for ever.
    std::chrono::milliseconds package_listing{60000};
    // Each run of a clean-up batch (an uninstall, a component, a package's background and stop
    // runs, the developer-options switch): generous, since an uninstall can take long, but a
    // phone that never answers must not hold its batch for ever.
    std::chrono::milliseconds batch_step{120000};
};

enum class PackageFilter { system /* -s */, third_party /* -3 */ };

// Kills every bridge run still going, and from then on each run the moment it starts: for the
// moment just before the process ends, so that no child outlives it. The bridge's own server,
// which the bridge starts for itself, is not a child of ours and is left alone. Any thread.
void end_all_runs();

// Makes every "\r\n" and every lone "\r" a "\n".
QString normalize_line_ends(QString text);

// A small value (the program's path and the limits): copy it into each worker that runs commands.
// Every call blocks the calling thread, so call it from workers only.
class Bridge {
  public:
    explicit Bridge(QString program, Limits limits = {});
    // The bridge program inside `app_dir`'s bin folder (bin/adb, bin/adb.exe on Windows).
    static Bridge in_app_dir(const QString& app_dir, Limits limits = {});

    const QString& program() const;
    const Limits& limits() const;

    // The one run: each argument one argument (never a shell line), nothing on standard input,
    // both outputs read to their ends. Throws RunError when the run did not complete.
    RunResult run(const QStringList& arguments, Output output,
                  Timeout timeout = std::nullopt) const;

    // adb devices (text, limits().listing)
    RunResult devices() const;
    // adb shell getprop <name> (text, no limit)
    RunResult getprop(const QString& name) const;
    // adb shell pm list packages -s | -3 (text, limits().package_listing)
    RunResult list_packages(PackageFilter filter) const;
    // adb shell appops query-op SYSTEM_ALERT_WINDOW allow (text, limits().query)
    RunResult query_overlay() const;
    // adb shell pm query-receivers --components -a android.intent.action.BOOT_COMPLETED
    // (text, limits().query)
    RunResult query_boot_receivers() const;
    // adb shell dumpsys device_policy (text, limits().query)
    RunResult query_device_policy() const;
    // adb shell pm disable-user --user 0 <component> (text)
    RunResult disable_component(const QString& component, Timeout t = std::nullopt) const;
    // adb shell cmd appops set <package> RUN_IN_BACKGROUND deny (raw)
    RunResult deny_background(const QString& package, Timeout t = std::nullopt) const;
    // adb shell am force-stop <package> (raw)
    RunResult force_stop(const QString& package, Timeout t = std::nullopt) const;
    // adb shell pm uninstall -k --user 0 <package> (text)
    RunResult uninstall(const QString& package, Timeout t = std::nullopt) const;
    // adb shell settings put global development_settings_enabled 0 (raw)
    RunResult disable_developer_options(Timeout t = std::nullopt) const;

  private:
    QString m_program;
    Limits m_limits;
};

}  // namespace bridge

#include "bridge/bridge.h"

#include <QDir>
#include <QProcess>

#include <mutex>
#include <set>

#include "bridge/commands.h"
#include "platform/platform.h"

using namespace Qt::Literals::StringLiterals;

namespace bridge {

namespace {

// The runs going now, by process id, so that the program can end them before it ends itself.
// A QProcess belongs to the thread that runs it, so the ids are killed through the platform.
class LiveRuns {
  public:
    // False when the program is ending: the caller kills its child at once.
    bool add(qint64 pid) {
        const std::lock_guard guard(m_lock);
        if (m_ending) return false;
        m_pids.insert(pid);
        return true;
    }
    void remove(qint64 pid) {
        const std::lock_guard guard(m_lock);
        m_pids.erase(pid);
    }
    void end_all() {
        const std::lock_guard guard(m_lock);
        m_ending = true;
        for (const qint64 pid : m_pids) platform::kill_process(pid);
    }

  private:
    std::mutex m_lock;
    std::set<qint64> m_pids;
    bool m_ending = false;
};

LiveRuns& live_runs() {
    // Never destroyed: workers may still run while the process ends.
    static auto* runs = new LiveRuns;
    return *runs;
}

// Keeps a started child in the registry until it has been waited for.
class LiveRun {
  public:
    explicit LiveRun(QProcess& process) : m_pid(process.processId()) {
        if (!live_runs().add(m_pid)) process.kill();
    }
    ~LiveRun() { live_runs().remove(m_pid); }
    LiveRun(const LiveRun&) = delete;
    LiveRun& operator=(const LiveRun&) = delete;

  private:
    qint64 m_pid;
};

QString decode(const QByteArray& bytes) {
    std::optional<QString> text = platform::decode_default_code_page(bytes);
    if (!text)
        throw RunError(RunError::Kind::invalid_output,
                       "the bridge's output is not valid in the system's code page");
    return normalize_line_ends(std::move(*text));
}

}  // namespace

RunError::RunError(Kind kind, const std::string& what) : std::runtime_error(what), m_kind(kind) {}

RunError::Kind RunError::kind() const {
    return m_kind;
}

void end_all_runs() {
    live_runs().end_all();
}

QString normalize_line_ends(QString text) {
    text.replace(u"\r\n"_s, u"\n"_s);
    text.replace(u'\r', u'\n');
    return text;
}

Bridge::Bridge(QString program, Limits limits) : m_program(std::move(program)), m_limits(limits) {}

Bridge Bridge::in_app_dir(const QString& app_dir, Limits limits) {
    const QString bin = QDir(app_dir).filePath(u"bin"_s);
    return Bridge(QDir(bin).filePath(platform::bridge_file_names().first()), limits);
}

const QString& Bridge::program() const {
    return m_program;
}

const Limits& Bridge::limits() const {
    return m_limits;
}

RunResult Bridge::run(const QStringList& arguments, Output output, Timeout timeout) const {
    QProcess process;
    platform::hide_console(process);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(m_program, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted(-1))
        throw RunError(RunError::Kind::could_not_start, process.errorString().toStdString());
    const int wait_ms = timeout ? static_cast<int>(timeout->count()) : -1;
    {
        // Left as soon as the child has been reaped, so that its id, free again, is never killed.
        const LiveRun live(process);
        // waitForFinished keeps reading both pipes while it waits, so neither can fill up.
        if (!process.waitForFinished(wait_ms) && process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(-1);
            throw RunError(RunError::Kind::timed_out,
                           "the bridge ran past its time limit and was stopped");
        }
    }
    RunResult result;
    // A child ended by a signal still completed its run; give it a non-zero code of its own (the
    // negated signal number on POSIX) rather than an error, since only start, time and decoding
    // fail.
    result.exit_code = process.exitStatus() == QProcess::CrashExit
                           ? (process.exitCode() > 0 ? -process.exitCode() : -1)
                           : process.exitCode();
    const QByteArray out = process.readAllStandardOutput();
    const QByteArray err = process.readAllStandardError();
    if (output == Output::text) {
        result.out = decode(out);
        result.err = decode(err);
    } else {
        result.raw_out = out;
        result.raw_err = err;
    }
    return result;
}

RunResult Bridge::devices() const {
    return run(cmd::DEVICES, Output::text, m_limits.listing);
}

RunResult Bridge::getprop(const QString& name) const {
    return run(cmd::getprop(name), Output::text);
}

RunResult Bridge::list_packages(PackageFilter filter) const {
    return run(cmd::list_packages(filter), Output::text, m_limits.package_listing);
}

RunResult Bridge::query_overlay() const {
    return run(cmd::QUERY_OVERLAY, Output::text, m_limits.query);
}

RunResult Bridge::query_boot_receivers() const {
    return run(cmd::QUERY_BOOT_RECEIVERS, Output::text, m_limits.query);
}

RunResult Bridge::query_device_policy() const {
    return run(cmd::QUERY_DEVICE_POLICY, Output::text, m_limits.query);
}

RunResult Bridge::disable_component(const QString& component, Timeout t) const {
    return run(cmd::disable_component(component), Output::text, t);
}

RunResult Bridge::deny_background(const QString& package, Timeout t) const {
    return run(cmd::deny_background(package), Output::raw, t);
}

RunResult Bridge::force_stop(const QString& package, Timeout t) const {
    return run(cmd::force_stop(package), Output::raw, t);
}

RunResult Bridge::uninstall(const QString& package, Timeout t) const {
    return run(cmd::uninstall(package), Output::text, t);
}

RunResult Bridge::disable_developer_options(Timeout t) const {
    return run(cmd::DISABLE_DEVELOPER_OPTIONS, Output::raw, t);
}

}  // namespace bridge

// Start-up: the program as a process (where it finds its folders, how it ends, how a failed start
// ends), and the main window with and without the bridge program in place.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>

#include <algorithm>

#ifdef Q_OS_LINUX
#include <signal.h>
#endif

#include <gtest/gtest.h>

#include "bridge/commands.h"
#include "bridge/provisioning.h"
#include "gui/main_window.h"
#include "platform/platform.h"
#include "support/fake_bridge.h"
#include "support/fixtures_gui.h"
#include "support/https_server.h"

using namespace Qt::Literals::StringLiterals;

namespace {

class Startup : public FreshFolders {
  protected:
    // Runs `program` with `args` in `cwd` until it ends; the test fails if it does not end.
    QProcess* run(const QString& program, const QStringList& args, const QString& cwd,
                  const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
        // Start and finish failures are EXPECTs, so the test goes on and reads whatever output
        // there is; waits are 30 s to start and 120 s to end.
        auto* p = new QProcess;
        p->setProgram(program);
        p->setArguments(args);
        p->setWorkingDirectory(cwd);
        p->setProcessEnvironment(env);
        p->start();
        EXPECT_TRUE(p->waitForStarted(30000));
        EXPECT_TRUE(p->waitForFinished(120000)) << "the program did not end";
        return p;
    }
    // The offscreen platform lets the driver build windows with no display.
    static QProcessEnvironment offscreen() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        return env;
    }
};

// Run by absolute path and by a path relative to another working folder, the copy must print
// program_dir each time, so that folder comes from the program's own location and not from the
// working folder; the extra argument must not change the output.
TEST_F(Startup, ProgramFolderIsFoundFromAnotherWorkingFolder) {
    const QString copy = QDir(program_dir()).filePath(u"driver"_s);
    ASSERT_TRUE(QFile::copy(QStringLiteral(FONWICK_DRIVER), copy));
    // The copy may lose its execute bit, so owner execute is added before it is run.
    QFile(copy).setPermissions(QFile(copy).permissions() | QFileDevice::ExeOwner);
    const QString elsewhere = QDir(root()).filePath(u"elsewhere"_s);
    ASSERT_TRUE(QDir().mkpath(elsewhere));

    for (const QString& how : {copy, QDir(elsewhere).relativeFilePath(copy)}) {
        SCOPED_TRACE(how.toStdString());
        QProcess* p = run(how, {u"print-app-dir"_s, u"ignored"_s}, elsewhere, offscreen());
        EXPECT_EQ(p->exitCode(), 0);
        EXPECT_EQ(QString::fromLocal8Bit(p->readAllStandardOutput()).trimmed(),
                  QDir::toNativeSeparators(program_dir()));
    }
}

#ifndef Q_OS_WIN
// XDG_CONFIG_HOME wins when set, HOME/.config is used otherwise, and with neither set the driver
// prints "nothing"; both variables are removed first so the test machine's own values never leak
// in.
TEST_F(Startup, PerUserFolderIsFormedFromTheEnvironmentAtStartUp) {
    const QString xdg = QDir(root()).filePath(u"xdg"_s);
    const QString home = QDir(root()).filePath(u"home"_s);
    struct Case {
        const char* name;
        QString xdg_config_home;  // empty: unset
        QString home;             // empty: unset
        QString expected;
    };
    const Case cases[] = {
        {"XDG_CONFIG_HOME first", xdg, home, user_data_dir_under(xdg)},
        {"else ~/.config", {}, home, user_data_dir_under(QDir(home).filePath(u".config"_s))},
        {"neither: nothing", {}, {}, u"nothing"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QProcessEnvironment env = offscreen();
        env.remove(u"XDG_CONFIG_HOME"_s);
        env.remove(u"HOME"_s);
        if (!c.xdg_config_home.isEmpty()) env.insert(u"XDG_CONFIG_HOME"_s, c.xdg_config_home);
        if (!c.home.isEmpty()) env.insert(u"HOME"_s, c.home);
        QProcess* p = run(QStringLiteral(FONWICK_DRIVER), {u"print-user-dir"_s}, root(), env);
        EXPECT_EQ(p->exitCode(), 0);
        EXPECT_EQ(QString::fromLocal8Bit(p->readAllStandardOutput()).trimmed(), c.expected);
    }
}
#endif

// The Qt options -reverse and -qwindowgeometry must leave the direction and the 780x600 size
// unchanged, and both runs must print exactly the same look.
TEST_F(Startup, QtOptionsOnTheCommandLineChangeNothing) {
    const QStringList plain = {u"print-look"_s};
    const QStringList qt_options =
        plain + QStringList{u"-reverse"_s, u"-qwindowgeometry"_s, u"300x200+5+5"_s};
    QStringList shown;
    for (const QStringList& args : {plain, qt_options}) {
        QProcess* p = run(QStringLiteral(FONWICK_DRIVER), args, root(), offscreen());
        EXPECT_EQ(p->exitCode(), 0);
        shown << QString::fromLocal8Bit(p->readAllStandardOutput()).trimmed();
    }
    EXPECT_TRUE(shown.first().startsWith(u"left-to-right 780x600"_s)) << shown.first();
    EXPECT_EQ(shown.last(), shown.first());
}

// Closing while a worker is still busy must end normally with code 0, not crash or hang.
TEST_F(Startup, ClosingWhileAWorkerIsBusyEndsWithStatusZero) {
    QProcess* p = run(QStringLiteral(FONWICK_DRIVER), {u"close-while-busy"_s}, root(), offscreen());
    EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p->exitCode(), 0);
}

#ifdef Q_OS_LINUX
// Whether `pid` still runs; a zombie has ended and only waits to be reaped.
bool running(qint64 pid) {
    // A missing stat file means the process has ended and been reaped; the state letter is read
    // after the last ") " because the name in parentheses may itself hold spaces or brackets, and
    // a line without ") " counts as running.
    QFile stat(u"/proc/%1/stat"_s.arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray line = stat.readAll();
    const qsizetype after_name = line.lastIndexOf(") ");
    return after_name < 0 || line.mid(after_name + 2, 1) != "Z";
}

// Both listings hang for ten minutes, so two bridge runs are still going when the driver closes;
// the driver must exit 0 and both recorded runs must end within ten seconds.
TEST_F(Startup, ClosingDuringScansEndsTheBridgeRunsItStarted) {
    FakeBridge fake(bin_dir());
    // Both listings hang as a phone that stopped answering does.
    const FakeAnswer hung = FakeAnswer::slow(std::chrono::minutes(10));
    fake.answer(bridge::cmd::LIST_USER_PACKAGES, hung);
    fake.answer(bridge::cmd::LIST_SYSTEM_PACKAGES, hung);
    const QString copy = QDir(program_dir()).filePath(u"driver"_s);
    ASSERT_TRUE(QFile::copy(QStringLiteral(FONWICK_DRIVER), copy));
    QFile(copy).setPermissions(QFile(copy).permissions() | QFileDevice::ExeOwner);

    QProcess* p = run(copy, {u"close-during-scans"_s}, root(), offscreen());
    EXPECT_EQ(p->exitCode(), 0);
    const QList<qint64> pids = fake.pids();
    ASSERT_EQ(pids.size(), 2);
    const auto none_running = [&] { return std::none_of(pids.begin(), pids.end(), running); };
    EXPECT_TRUE(wait_until(none_running, std::chrono::seconds(10)))
        << "a bridge run outlived the program";
    // Any run still alive is killed so it cannot outlive the test.
    for (const qint64 pid : pids)
        if (running(pid)) ::kill(static_cast<pid_t>(pid), SIGKILL);
}
#endif

// xcb is forced at a display that cannot be opened, with WAYLAND_DISPLAY removed, so start-up must
// catch the failure, print "Start-up failed" and end normally with code 1.
TEST_F(Startup, DisplayThatCannotBeOpenedEndsWithStatusOne) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    env.insert(u"DISPLAY"_s, u":4711"_s);
    env.remove(u"WAYLAND_DISPLAY"_s);
    QProcess* p = run(QStringLiteral(FONWICK_PROGRAM), {}, root(), env);
    EXPECT_EQ(p->exitStatus(), QProcess::NormalExit) << "Qt's abort was not caught";
    EXPECT_EQ(p->exitCode(), 1);
    EXPECT_TRUE(p->readAllStandardError().contains("Start-up failed"));
}

// Without network access the download fails: the log holds the check, the download and one error
// line with a reason, the badge still reads searching, detection is off and bin stays empty.
TEST_F(Startup, UnreachableDownloadLogsTheFailureAndKeepsSearching) {
    FonwickToolApp* app = make_app(offline_settings(), folders());
    const QString name = platform::bridge_file_names().first();
    const QString failed = "[ERROR] Download failed for " + name + ": ";
    // Draining events after three lines appear gives any further queued line time to land, so the
    // size check of exactly three is meaningful.
    ASSERT_TRUE(wait_until([&] { return log_lines(*app).size() >= 3; }));
    drain_events();
    const QStringList lines = log_lines(*app);
    ASSERT_EQ(lines.size(), 3) << lines.join('|');
    EXPECT_EQ(lines[0], "Checking ADB drivers...");
    EXPECT_EQ(lines[1], "Downloading " + name + "...");
    EXPECT_TRUE(lines[2].startsWith(failed)) << lines[2];
    EXPECT_GT(lines[2].size(), failed.size());
    EXPECT_EQ(find_widget<QLabel>(*app, "lbl_badge")->text(), "  Searching...  ");
    EXPECT_FALSE(app->detecting());
    EXPECT_FALSE(QFileInfo::exists(QDir(bin_dir()).filePath(name)));
}

// The fake's program is removed from bin and served over HTTPS with matching digests, so a
// connected badge proves the download was checked, written, made runnable and polled.
TEST_F(Startup, DownloadedBridgeIsCheckedWrittenRunnableAndPolled) {
    // The fake's scenario stays in bin; its program is taken away and served instead.
    FakeBridge bridge(bin_dir());
    bridge.answer(bridge::cmd::DEVICES, devices_listing({{"R58M12", "device"}}));
    QFile program(bridge.program());
    ASSERT_TRUE(program.open(QIODevice::ReadOnly));
    const QByteArray bytes = program.readAll();
    program.close();
    ASSERT_TRUE(QFile::remove(bridge.program()));

    HttpsServer server;
    const QString name = platform::bridge_file_names().first();
    server.route("/bin/" + name, HttpRoute::ok(bytes));
    Settings settings = offline_settings();
    settings.base_url = server.url("/bin/");
    settings.ca_file = server.ca_file();
    for (const QString& file : platform::bridge_file_names()) {
        // Every non-program file is served with a body of its own, and each digest is computed
        // from those exact bytes.
        if (file != name) server.route("/bin/" + file, HttpRoute::ok("library " + file.toLatin1()));
        settings.bridge_digests[file] =
            bridge::sha256_hex(file == name ? bytes : "library " + file.toLatin1());
    }

    FonwickToolApp* app = make_app(settings, folders());
    ASSERT_TRUE(wait_until(
        [&] { return find_widget<QLabel>(*app, "lbl_badge")->text() == "  Phone Connected  "; }));
    drain_events();
    const QStringList lines = log_lines(*app);
    const qsizetype ready = lines.indexOf("Drivers ready. Searching for phone...");
    // The ready line must exist and not be first; the connected line is looked for only after it.
    ASSERT_GT(ready, 0) << lines.join('|');
    EXPECT_EQ(lines[0], "Checking ADB drivers...");
    EXPECT_EQ(lines[1], "Downloading " + name + "...");
    EXPECT_TRUE(lines.mid(ready + 1).contains("[CONNECTED] Phone detected!"));
    // The file at the program path must match the digest of the bytes served.
    EXPECT_TRUE(bridge::bridge_file_present(bridge.program(), settings.bridge_digests[name]));
    EXPECT_GE(bridge.count(bridge::cmd::DEVICES), 1);
}

}  // namespace

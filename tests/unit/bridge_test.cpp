// The bridge: its path, one run (starting, time limit, decoding, what counts as a result), and
// the argument lists of its typed calls.
#include <QFile>

#include <cerrno>
#include <csignal>
#include <functional>

#include <gtest/gtest.h>

#include "bridge/bridge.h"
#include "bridge/commands.h"
#include "support/bridge_fixture.h"

#ifndef Q_OS_WIN
#include <sys/types.h>
#include <unistd.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

using namespace std::chrono_literals;

// Arguments the fake is told to answer in most run tests; the same list is then sent.
const QStringList ARGS{u"shell"_s, u"getprop"_s, u"x"_s};

using bridge::Output;
using bridge::RunError;
using bridge::RunResult;

class BridgeRun : public BridgeFixture {};

TEST_F(BridgeRun, MissingProgramFailsWithThePlatformsDescription) {
    // Removing the fake's program makes the start fail; the run must throw could_not_start instead
    // of returning a result, and the message must not be empty.
    QFile::remove(fake().program());
    try {
        adb().run(bridge::cmd::DEVICES, Output::text, std::chrono::seconds(5));
        FAIL() << "a missing program gave a result";
    } catch (const RunError& e) {
        EXPECT_EQ(e.kind(), RunError::Kind::could_not_start);
        EXPECT_STRNE(e.what(), "");
    }
}

TEST_F(BridgeRun, FolderWithSpacesAndArgumentWithSpacesReachTheBridgeAsOneEach) {
    // The assertion checks that the fake's path has a space; the arguments add a space, double
    // quotes and a dollar sign.
    ASSERT_TRUE(fake().program().contains(u' '));
    const QStringList args{u"shell"_s, u"echo"_s, u"two words"_s, u"\"q\" $x"_s};
    fake().answer(args, FakeAnswer::said("ok\n"));
    const RunResult r = adb().run(args, Output::text);
    EXPECT_EQ(r.out, u"ok\n"_s);
    // The journal holds exactly one call with the four arguments as given, so none was split,
    // unquoted or expanded.
    EXPECT_EQ(fake().journal(), QList<QStringList>{args});
}

// The fake waits 60 s before answering, far past the 300 ms limit.
TEST_F(BridgeRun, TimeLimitEndsTheChildAndWaitsForIt) {
    fake().answer(ARGS, FakeAnswer::slow(60s, "late\n"));
    try {
        adb().run(ARGS, Output::text, std::chrono::milliseconds(300));
        FAIL() << "a run past its limit gave a result";
    } catch (const RunError& e) {
        EXPECT_EQ(e.kind(), RunError::Kind::timed_out);
    }
    // One recorded process id shows the bridge was started once, so that is the child to check.
    const QList<qint64> pids = fake().pids();
    ASSERT_EQ(pids.size(), 1);
#ifndef Q_OS_WIN
    // Ended and reaped: no process of that id is left, not even a zombie.
    errno = 0;
    // Signal 0 only tests whether the process exists; kill fails with ESRCH only after the child
    // is ended and reaped, since a zombie would still be found.
    EXPECT_EQ(::kill(static_cast<pid_t>(pids[0]), 0), -1);
    EXPECT_EQ(errno, ESRCH);
#endif
}

// A 50 ms answer within a 30 s limit returns its output normally.
TEST_F(BridgeRun, RunWithinItsLimitCompletes) {
    fake().answer(ARGS, FakeAnswer::slow(50ms, "soon\n"));
    EXPECT_EQ(adb().run(ARGS, Output::text, std::chrono::seconds(30)).out, u"soon\n"_s);
}

// Bytes the fake writes to each stream, and the text the run must make of them.
struct TextCase {
    const char* name;
    QByteArray out;
    QByteArray err;
    QString want_out;
    QString want_err;
};

// Example: "a\r\r\nb" becomes "a\n\nb", since the lone CR and the CRLF each give one newline; the
// UTF-8 bytes C3 A9 decode to é.
TEST_F(BridgeRun, TextRunsMakeEveryLineEndANewline) {
    const TextCase cases[] = {
        {"crlf", "a\r\nb\r\n", "e\r\n", "a\nb\n", "e\n"},
        {"lone cr", "a\rb\r", "", "a\nb\n", ""},
        {"cr before crlf", "a\r\r\nb", "", "a\n\nb", ""},
        {"plain", "List of devices attached\n\n", "", "List of devices attached\n\n", ""},
        {"utf-8", "Pixel \xc3\xa9\n", "", u"Pixel \u00e9\n"_s, ""},
        {"empty", "", "", "", ""},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        // ARGS is answered anew for each row, so each run gets that row's bytes.
        fake().answer(ARGS, FakeAnswer::wrote(c.out, c.err));
        const RunResult r = adb().run(ARGS, Output::text);
        EXPECT_EQ(r.out, c.want_out);
        EXPECT_EQ(r.err, c.want_err);
        EXPECT_FALSE(r.out.contains(u'\r'));
    }
}

// Invalid bytes on standard output, or a cut-off sequence on error output, must both throw
// invalid_output; ADD_FAILURE lets the loop go on to the next answer.
TEST_F(BridgeRun, InvalidBytesFailATextRunOnEitherOutput) {
    for (const FakeAnswer& a :
         {FakeAnswer::said("ok \xff\xfe\n"), FakeAnswer::wrote("ok\n", "bad \xc3\n")}) {
        fake().answer(ARGS, a);
        try {
            adb().run(ARGS, Output::text);
            ADD_FAILURE() << "undecodable output gave a result";
        } catch (const RunError& e) {
            EXPECT_EQ(e.kind(), RunError::Kind::invalid_output);
        }
    }
}

TEST_F(BridgeRun, RawRunKeepsTheExactBytes) {
    // The explicit size 9 keeps the embedded NUL and the 'z' after it; without it the array would
    // end at the NUL.
    const QByteArray out("a\r\nb\r\xff\x00z", 9);
    fake().answer(ARGS, FakeAnswer::wrote(out, "\xfe\r\n"));
    const RunResult r = adb().run(ARGS, Output::raw);
    EXPECT_EQ(r.raw_out, out);
    EXPECT_EQ(r.raw_err, QByteArray("\xfe\r\n"));
}

// A non-zero exit is a result, not a RunError: the exit code and output come back.
TEST_F(BridgeRun, NonZeroExitAndErrorOutputOnlyAreResults) {
    fake().answer(ARGS, FakeAnswer::said("Failure [not installed]\n", 1));
    RunResult r = adb().run(ARGS, Output::text);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, u"Failure [not installed]\n"_s);

    // failed writes only to error output, here with exit 0, so out is empty and the message is in
    // err.
    fake().answer(ARGS, FakeAnswer::failed("* daemon not running; starting now at tcp:5037\n", 0));
    r = adb().run(ARGS, Output::text);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, QString());
    EXPECT_EQ(r.err, u"* daemon not running; starting now at tcp:5037\n"_s);
}

TEST_F(BridgeRun, LargeOutputOnBothPipesIsReadToTheEnd) {
    // More than a pipe holds on either stream: a runner that reads one pipe after the other stalls.
    const QByteArray out(3 << 20, 'o');
    const QByteArray err(3 << 20, 'e');
    fake().answer(ARGS, FakeAnswer::wrote(out, err));
    // Raw output skips decoding, and the 120 s limit leaves room to read both streams.
    const RunResult r = adb().run(ARGS, Output::raw, std::chrono::seconds(120));
    EXPECT_EQ(r.raw_out.size(), out.size());
    EXPECT_EQ(r.raw_err.size(), err.size());
}

// in_app_dir puts the program under bin in the given folder, with .exe on Windows, keeping the
// space in the path.
TEST(BridgePath, IsTheProgramInTheBinFolder) {
    const bridge::Bridge b = bridge::Bridge::in_app_dir(u"/opt/tool dir"_s);
#ifdef Q_OS_WIN
    EXPECT_EQ(b.program(), u"/opt/tool dir/bin/adb.exe"_s);
#else
    EXPECT_EQ(b.program(), u"/opt/tool dir/bin/adb"_s);
#endif
}

// Each typed call sends its exact argument list and reads its output as text or keeps the bytes.
TEST_F(BridgeRun, TypedCallsSendTheirCommandAndReadTheirOutput) {
    // The slash and the dollar sign reach the device shell, so disable_component must send the
    // name inside single quotes.
    const QString name = u"com.x/.Boot$R"_s;
    const struct {
        const char* name;
        std::function<RunResult(const bridge::Bridge&)> call;
        QStringList args;
        bool text;
    } cases[] = {
        {"devices", [](const auto& b) { return b.devices(); }, {"devices"}, true},
        {"getprop",
         [](const auto& b) { return b.getprop("ro.product.model"); },
         {"shell", "getprop", "ro.product.model"},
         true},
        {"system packages",
         [](const auto& b) { return b.list_packages(bridge::PackageFilter::system); },
         {"shell", "pm", "list", "packages", "-s"},
         true},
        {"user packages",
         [](const auto& b) { return b.list_packages(bridge::PackageFilter::third_party); },
         {"shell", "pm", "list", "packages", "-3"},
         true},
        {"overlay",
         [](const auto& b) { return b.query_overlay(); },
         {"shell", "appops", "query-op", "SYSTEM_ALERT_WINDOW", "allow"},
         true},
        {"boot receivers",
         [](const auto& b) { return b.query_boot_receivers(); },
         {"shell", "pm", "query-receivers", "--components", "-a",
          "android.intent.action.BOOT_COMPLETED"},
         true},
        {"device policy",
         [](const auto& b) { return b.query_device_policy(); },
         {"shell", "dumpsys", "device_policy"},
         true},
        {"disable component",
         [&](const auto& b) { return b.disable_component(name); },
         {"shell", "pm", "disable-user", "--user", "0", "'com.x/.Boot$R'"},
         true},
        {"deny background",
         [](const auto& b) { return b.deny_background("com.x"); },
         {"shell", "cmd", "appops", "set", "com.x", "RUN_IN_BACKGROUND", "deny"},
         false},
        {"force stop",
         [](const auto& b) { return b.force_stop("com.x"); },
         {"shell", "am", "force-stop", "com.x"},
         false},
        {"uninstall",
         [](const auto& b) { return b.uninstall("it's"); },
         {"shell", "pm", "uninstall", "-k", "--user", "0", "'it'\\''s'"},
         true},
        {"developer options",
         [](const auto& b) { return b.disable_developer_options(); },
         {"shell", "settings", "put", "global", "development_settings_enabled", "0"},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake().answer(c.args, FakeAnswer::said("line\r\n"));
        // The journal keeps every earlier row, so its size is taken first and mid(before) gives
        // only this call's arguments; the uninstall row shows a single quote sent as 'it'\''s'.
        const qsizetype before = fake().journal().size();
        const RunResult r = c.call(adb());
        EXPECT_EQ(fake().journal().mid(before), QList<QStringList>{c.args});
        // Text calls give "line\n" with no raw bytes; the other calls keep "line\r\n" raw and
        // leave out empty.
        EXPECT_EQ(r.out, c.text ? u"line\n"_s : QString());
        EXPECT_EQ(r.raw_out, c.text ? QByteArray() : QByteArray("line\r\n"));
    }
}

TEST_F(BridgeRun, TypedCallsKeepTheirTimeLimits) {
    // All three limits are 200 ms, and the fake waits 60 s, so each of the five calls must throw,
    // showing every one is bounded by a limit set here.
    const bridge::Bridge b = adb({.listing = 200ms, .query = 200ms, .package_listing = 200ms});
    const struct {
        const char* name;
        std::function<RunResult()> call;
        QStringList args;
    } cases[] = {
        {"devices", [&] { return b.devices(); }, bridge::cmd::DEVICES},
        {"overlay", [&] { return b.query_overlay(); }, bridge::cmd::QUERY_OVERLAY},
        {"boot receivers", [&] { return b.query_boot_receivers(); },
         bridge::cmd::QUERY_BOOT_RECEIVERS},
        {"device policy", [&] { return b.query_device_policy(); },
         bridge::cmd::QUERY_DEVICE_POLICY},
        {"packages", [&] { return b.list_packages(bridge::PackageFilter::system); },
         bridge::cmd::LIST_SYSTEM_PACKAGES},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake().answer(c.args, FakeAnswer::slow(60s, "late\n"));
        EXPECT_THROW(c.call(), RunError);
    }
}

}  // namespace

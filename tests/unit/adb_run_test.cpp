// One run of the bridge: starting, time limit, decoding and what counts as a result.
#include <QFile>

#include <cerrno>
#include <csignal>

#include <gtest/gtest.h>

#include "device/adb_commands.h"
#include "device/adb_run.h"
#include "support/fake_bridge.h"
#include "support/fixtures.h"

#ifndef Q_OS_WIN
#include <sys/types.h>
#include <unistd.h>
#endif

namespace {

// One command that each test answers anew; the loops answer it again on every pass and rely on the
// newest answer being the one served.
const QStringList ARGS{QStringLiteral("shell"), QStringLiteral("getprop"), QStringLiteral("x")};

class AdbRun : public FreshFolders {
  protected:
    void SetUp() override {
        FreshFolders::SetUp();
        // Each test gets its own fake bridge program in this test's bin folder, whose path holds a
        // space.
        bridge = std::make_unique<FakeBridge>(bin_dir());
    }
    std::unique_ptr<FakeBridge> bridge;
};

TEST_F(AdbRun, MissingProgramFailsWithThePlatformsDescription) {
    QFile::remove(bridge->program());
    try {
        // The arguments are the program, the command, whether output is decoded as text, and the
        // time limit.
        run_adb(bridge->program(), adb_cmd::DEVICES, true, std::chrono::seconds(5));
        FAIL() << "a missing program gave a result";
    } catch (const AdbRunError& e) {
        // Only non-empty is required, since the wording comes from the platform.
        EXPECT_STRNE(e.what(), "");
    }
}

TEST_F(AdbRun, FolderWithSpacesAndArgumentWithSpacesReachTheBridgeAsOneEach) {
    ASSERT_TRUE(bridge->program().contains(u' '));
    // The embedded quotes and $x would be changed by any shell that re-split the command; the
    // journal shows them arriving unchanged as one argument.
    const QStringList args{QStringLiteral("shell"), QStringLiteral("echo"),
                           QStringLiteral("two words"), QStringLiteral("\"q\" $x")};
    bridge->answer(args, {"ok\n", {}, 0, 0});
    const AdbRunResult r = run_adb(bridge->program(), args, true);
    EXPECT_EQ(r.std_out, QStringLiteral("ok\n"));
    EXPECT_EQ(bridge->journal(), QList<QStringList>{args});
}

TEST_F(AdbRun, TimeLimitEndsTheChildAndWaitsForIt) {
    // The answer is held back 60000 ms, far past the 300 ms limit, so only the limit can end the
    // run.
    bridge->answer(ARGS, {"late\n", {}, 0, 60000});
    EXPECT_THROW(run_adb(bridge->program(), ARGS, true, std::chrono::milliseconds(300)),
                 AdbRunError);
    const QList<qint64> pids = bridge->pids();
    ASSERT_EQ(pids.size(), 1);
#ifndef Q_OS_WIN
    // Ended and reaped: no process of that id is left, not even a zombie.
    errno = 0;
    // Signal 0 only checks that the pid exists; -1 with ESRCH means no process of that id is left.
    EXPECT_EQ(::kill(static_cast<pid_t>(pids[0]), 0), -1);
    EXPECT_EQ(errno, ESRCH);
#endif
}

TEST_F(AdbRun, RunWithinItsLimitCompletes) {
    bridge->answer(ARGS, {"soon\n", {}, 0, 50});
    EXPECT_EQ(run_adb(bridge->program(), ARGS, true, std::chrono::seconds(30)).std_out,
              QStringLiteral("soon\n"));
}

struct TextCase {
    const char* name;
    QByteArray out;
    QByteArray err;
    QString want_out;
    QString want_err;
};

TEST_F(AdbRun, TextRunsMakeEveryLineEndANewline) {
    // Each case gives the bytes the bridge writes and the text expected back. In "cr before crlf",
    // a\r\r\nb becomes a\n\nb: the lone \r and the \r\n each turn into one newline.
    const TextCase cases[] = {
        {"crlf", "a\r\nb\r\n", "e\r\n", "a\nb\n", "e\n"},
        {"lone cr", "a\rb\r", "", "a\nb\n", ""},
        {"cr before crlf", "a\r\r\nb", "", "a\n\nb", ""},
        {"plain", "List of devices attached\n\n", "", "List of devices attached\n\n", ""},
        {"utf-8", "Pixel \xc3\xa9\n", "", QStringLiteral("Pixel \u00e9\n"), ""},
        {"empty", "", "", "", ""},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        bridge->answer(ARGS, {c.out, c.err, 0, 0});
        const AdbRunResult r = run_adb(bridge->program(), ARGS, true);
        EXPECT_EQ(r.std_out, c.want_out);
        EXPECT_EQ(r.std_err, c.want_err);
        EXPECT_FALSE(r.std_out.contains(u'\r'));
    }
}

TEST_F(AdbRun, InvalidBytesFailATextRunOnEitherOutput) {
    // One answer has bytes that are not valid text on standard output, the other on standard
    // error; either one alone makes the run throw.
    for (const FakeAnswer& a :
         {FakeAnswer{"ok \xff\xfe\n", {}, 0, 0}, FakeAnswer{"ok\n", "bad \xc3\n", 0, 0}}) {
        bridge->answer(ARGS, a);
        EXPECT_THROW(run_adb(bridge->program(), ARGS, true), AdbRunError);
    }
}

TEST_F(AdbRun, RawRunKeepsTheExactBytes) {
    // The length 9 is passed so the embedded zero byte and the z after it are kept.
    const QByteArray out("a\r\nb\r\xff\x00z", 9);
    bridge->answer(ARGS, {out, "\xfe\r\n", 0, 0});
    // false asks for the bytes as they came, so neither the \r nor the invalid bytes are touched.
    const AdbRunResult r = run_adb(bridge->program(), ARGS, false);
    EXPECT_EQ(r.raw_out, out);
    EXPECT_EQ(r.raw_err, QByteArray("\xfe\r\n"));
}

// A non-zero exit is returned as a result with its output, not thrown.
TEST_F(AdbRun, NonZeroExitAndErrorOutputOnlyAreResults) {
    bridge->answer(ARGS, {"Failure [not installed]\n", {}, 1, 0});
    AdbRunResult r = run_adb(bridge->program(), ARGS, true);
    EXPECT_EQ(r.returncode, 1);
    EXPECT_EQ(r.std_out, QStringLiteral("Failure [not installed]\n"));

    // Output on standard error alone, with exit 0, is also a plain result whose standard output is
    // empty.
    bridge->answer(ARGS, {{}, "* daemon not running; starting now at tcp:5037\n", 0, 0});
    r = run_adb(bridge->program(), ARGS, true);
    EXPECT_EQ(r.returncode, 0);
    EXPECT_EQ(r.std_out, QString());
    EXPECT_EQ(r.std_err, QStringLiteral("* daemon not running; starting now at tcp:5037\n"));
}

TEST_F(AdbRun, LargeOutputOnBothPipesIsReadToTheEnd) {
    // More than a pipe holds on either stream: a runner that reads one pipe after the other stalls.
    const QByteArray out(3 << 20, 'o');
    const QByteArray err(3 << 20, 'e');
    bridge->answer(ARGS, {out, err, 0, 0});
    // The 120 s limit keeps the time limit from ending the run before both streams are read.
    const AdbRunResult r = run_adb(bridge->program(), ARGS, false, std::chrono::seconds(120));
    EXPECT_EQ(r.raw_out.size(), out.size());
    EXPECT_EQ(r.raw_err.size(), err.size());
}

}  // namespace

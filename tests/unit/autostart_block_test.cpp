// Auto-start blocking against the fake bridge: its lines in order, the commands it sends, and the
// blocked list it leaves.
#include <QSet>

#include <thread>

#include <gtest/gtest.h>

#include "apps/autostart_block.h"
#include "apps/blocked_list.h"
#include "support/bridge_fixture.h"
#include "support/case_names.h"

using namespace Qt::Literals::StringLiterals;

namespace {

using case_names::PrintTo;

using namespace std::chrono_literals;

// Sent first on every run; its answer lists boot receivers as package/class lines.
const QStringList QUERY{"shell",        "pm", "query-receivers",
                        "--components", "-a", "android.intent.action.BOOT_COMPLETED"};

// The component is passed already quoted, because the tests compare the exact text the phone gets.
QStringList disable_user(const QString& quoted_component) {
    return {"shell", "pm", "disable-user", "--user", "0", quoted_component};
}
QStringList deny_background(const QString& pkg) {
    return {"shell", "cmd", "appops", "set", pkg, "RUN_IN_BACKGROUND", "deny"};
}
QStringList force_stop(const QString& pkg) {
    return {"shell", "am", "force-stop", pkg};
}

// The three lines that end every run; the leading newline puts an empty line before them.
const QStringList CLOSING{
    "\nDone! Auto-start restricted for selected apps.",
    u"NOTE: App can still be opened manually \u2014 only background auto-launch is blocked."_s,
    "Restart the phone to confirm auto-start is gone."};

// The line for an app whose receivers were not counted as disabled, or that had none.
QString restricted(const QString& pkg) {
    return "  [OK] Background restricted: " + pkg + " (restart phone to verify)";
}

class AutostartBlock : public BridgeFixture {
  protected:
    // Runs the block with this fixture's bridge, limits, per-user folder and log sink; lines()
    // then holds what it logged.
    void run(const QStringList& packages, bridge::Limits limits = {}) {
        run_autostart_block(adb(limits), packages, user_data_dir(), sink());
    }
    QSet<QString> blocked() const { return load_blocked_list(user_data_dir()); }
};

TEST_F(AutostartBlock, BlocksTickedAppsOnlyWithTheirLinesCommandsAndSaves) {
    // com.none.x is a different package, so com.none has no receiver. The spaces around
    // com.two/.BootA are dropped, as its disable command shows. BootA fails with exit 1 and no
    // "disabled", so only BootB is logged, and one counted receiver is enough for "fully blocked".
    fake().answer(QUERY,
                  FakeAnswer::said("com.none.x/.Elsewhere\n  com.two/.BootA  \ncom.listed/.Boot\n"
                                   "com.two/.BootB\n"));
    fake().answer(disable_user("com.two/.BootA"),
                  FakeAnswer::said("Error: java.lang.SecurityException\n", 1));
    fake().answer(disable_user("com.two/.BootB"),
                  FakeAnswer::said("Component {com.two/.BootB} new state: disabled-user\n"));
    // Every command not answered above gets no output and exit 0.
    fake().fallback(FakeAnswer::silent());

    run({"com.none", "com.two"});

    // The receiver is logged by the part after the slash, such as .BootB.
    EXPECT_EQ(lines(), QStringList({"Disabling auto-start: com.none...", restricted("com.none"),
                                    "Disabling auto-start: com.two...",
                                    "  [OK] Boot receiver disabled: .BootB",
                                    "  [OK] Auto-start fully blocked: com.two"}) +
                           CLOSING);
    // com.listed has a receiver but was not ticked: nothing is sent for it.
    EXPECT_EQ(fake().journal(),
              (QList<QStringList>{QUERY, deny_background("com.none"), force_stop("com.none"),
                                  disable_user("com.two/.BootA"), disable_user("com.two/.BootB"),
                                  deny_background("com.two"), force_stop("com.two")}));
    // com.none is saved too, although it had no receiver.
    EXPECT_EQ(blocked(), (QSet<QString>{"com.none", "com.two"}));
}

struct DisabledCase {
    const char* name;
    FakeAnswer answer;
    // Whether the disable answer counts as a disabled receiver.
    bool counts;
};

class DisabledRule : public AutostartBlock, public ::testing::WithParamInterface<DisabledCase> {};

// "disabled" in standard output (any case) or exit code 0 counts; the closing line follows.
TEST_P(DisabledRule, DecidesWhetherTheReceiverCounts) {
    fake().answer(QUERY, FakeAnswer::said("com.a/.Boot\n"));
    fake().answer(disable_user("com.a/.Boot"), GetParam().answer);
    fake().fallback(FakeAnswer::silent());
    run({"com.a"});
    const QStringList expected =
        GetParam().counts
            ? QStringList{"Disabling auto-start: com.a...", "  [OK] Boot receiver disabled: .Boot",
                          "  [OK] Auto-start fully blocked: com.a"}
            : QStringList{"Disabling auto-start: com.a...", restricted("com.a")};
    EXPECT_EQ(lines(), expected + CLOSING);
    EXPECT_EQ(blocked(), QSet<QString>{"com.a"});
}

// A mixed-case word with exit 1 counts, and exit 0 without the word counts. An error with exit 255
// does not count, nor does the word on standard error alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, DisabledRule,
    ::testing::Values(DisabledCase{"MixedCaseWordWithNonZeroExit",
                                   FakeAnswer::said("new state: DisAbled-User\n", 1), true},
                      DisabledCase{"ExitZeroWithoutWord", FakeAnswer::silent(), true},
                      DisabledCase{"NeitherWordNorExitZero",
                                   FakeAnswer::said("Error: unknown component\n", 255), false},
                      DisabledCase{"WordOnlyOnStandardError", FakeAnswer::failed("disabled\n", 1),
                                   false}),
    ByCaseName());

TEST_F(AutostartBlock, ComponentsReachThePhoneQuotedAndTheLogAsPrinted) {
    // A nested class's `$` would be expanded by the phone's shell; a further slash ends the class.
    fake().answer(
        QUERY, FakeAnswer::said("com.foo/com.foo.Start$Receiver\ncom.foo/com.foo.Outer/Inner\n"));
    fake().fallback(FakeAnswer::silent());
    run({"com.foo"});
    EXPECT_EQ(lines(), QStringList({"Disabling auto-start: com.foo...",
                                    "  [OK] Boot receiver disabled: com.foo.Start$Receiver",
                                    "  [OK] Boot receiver disabled: com.foo.Outer",
                                    "  [OK] Auto-start fully blocked: com.foo"}) +
                           CLOSING);
    const QList<QStringList> journal = fake().journal();
    // The five commands are the query, two disables, the background deny and the force-stop.
    ASSERT_EQ(journal.size(), 5);
    EXPECT_EQ(journal[1], disable_user("'com.foo/com.foo.Start$Receiver'"));
    EXPECT_EQ(journal[2], disable_user("com.foo/com.foo.Outer/Inner"));
}

TEST_F(AutostartBlock, QueryPastItsLimitLeavesEveryAppRestrictedAndSaved) {
    // The query waits 60 s against a 1.5 s limit, so no receivers are known. Each app still gets
    // its background deny and force-stop, its restricted line and a place in the saved list.
    fake().answer(QUERY, FakeAnswer::slow(60s));
    fake().fallback(FakeAnswer::silent());
    bridge::Limits limits;
    limits.query = std::chrono::milliseconds(1500);
    run({"com.a", "com.b"}, limits);
    EXPECT_EQ(lines(), QStringList({"Disabling auto-start: com.a...", restricted("com.a"),
                                    "Disabling auto-start: com.b...", restricted("com.b")}) +
                           CLOSING);
    EXPECT_EQ(fake().journal(),
              (QList<QStringList>{QUERY, deny_background("com.a"), force_stop("com.a"),
                                  deny_background("com.b"), force_stop("com.b")}));
    EXPECT_EQ(blocked(), (QSet<QString>{"com.a", "com.b"}));
}

TEST_F(AutostartBlock, RunThatCannotBeCarriedOutSkipsTheRestOfItsAppOnly) {
    fake().answer(QUERY, FakeAnswer::said("com.bad/.Boot\ncom.good/.Boot\n"));
    // Output that cannot be decoded makes this disable run fail. com.bad gets an error line, no
    // force-stop and no save, while com.good goes on as usual.
    fake().answer(disable_user("com.bad/.Boot"), FakeAnswer::said("not text \xff\xfe\n"));
    fake().fallback(FakeAnswer::silent());
    run({"com.bad", "com.good"});
    EXPECT_EQ(
        lines(),
        QStringList({"Disabling auto-start: com.bad...",
                     "  [ERROR] Could not block auto-start for com.bad: the bridge's output "
                     "is not valid in the system's code page",
                     "Disabling auto-start: com.good...", "  [OK] Boot receiver disabled: .Boot",
                     "  [OK] Auto-start fully blocked: com.good"}) +
            CLOSING);
    EXPECT_EQ(fake().count(force_stop("com.bad")), 0);
    EXPECT_EQ(blocked(), QSet<QString>{"com.good"});
}

struct UnreachedCase {
    const char* name;
    FakeAnswer background, stop;
    bool reached;  // the phone got the change: closing line and save
    bool stop_sent;
};

class BridgeOwnError : public AutostartBlock,
                       public ::testing::WithParamInterface<UnreachedCase> {};

// Unplugged during `pm disable-user`, the bridge exits 0 without a word there, so the receiver
// counts; only the background and stop runs tell that no phone got the change.
TEST_P(BridgeOwnError, FailsTheAppWithoutSavingOnlyWhenThePhoneWasNotReached) {
    const UnreachedCase& c = GetParam();
    // com.next has no receiver, so it always ends with its restricted line and is saved.
    fake().answer(QUERY, FakeAnswer::said("com.gone/.Boot\n"));
    fake().answer(disable_user("com.gone/.Boot"), FakeAnswer::silent());
    fake().answer(deny_background("com.gone"), c.background);
    fake().answer(force_stop("com.gone"), c.stop);
    fake().fallback(FakeAnswer::silent());
    run({"com.gone", "com.next"});
    // Not reached, com.gone's line is the error with the bridge's message; reached, it is the
    // fully-blocked line.
    const QStringList gone = c.reached ? QStringList{"  [OK] Auto-start fully blocked: com.gone"}
                                       : QStringList{
                                             "  [ERROR] Could not block auto-start for com.gone: "
                                             "error: no devices/emulators found"};
    EXPECT_EQ(
        lines(),
        QStringList({"Disabling auto-start: com.gone...", "  [OK] Boot receiver disabled: .Boot"}) +
            gone + QStringList({"Disabling auto-start: com.next...", restricted("com.next")}) +
            CLOSING);
    const QSet<QString> saved =
        c.reached ? QSet<QString>{"com.gone", "com.next"} : QSet<QString>{"com.next"};
    EXPECT_EQ(blocked(), saved);
    // When the background run already showed no phone was reached, the force-stop is not sent.
    EXPECT_EQ(fake().count(force_stop("com.gone")), c.stop_sent ? 1 : 0);
}

const QByteArray NO_DEVICES = "error: no devices/emulators found\n";

// Only the bridge's no-devices message with a non-zero exit counts as not reached, even after the
// server start lines. Output from the phone, exit 0, the phone tools' own errors, or a bare
// non-zero exit all count as reached.
INSTANTIATE_TEST_SUITE_P(
    Cases, BridgeOwnError,
    ::testing::Values(
        UnreachedCase{"BackgroundRunNoDevices", FakeAnswer::failed(NO_DEVICES, 1),
                      FakeAnswer::silent(), false, false},
        UnreachedCase{"StopRunNoDevices", FakeAnswer::silent(), FakeAnswer::failed(NO_DEVICES, 1),
                      false, true},
        // A bridge whose server was not running says so first.
        UnreachedCase{"AfterTheServerStarted",
                      FakeAnswer::failed("* daemon not running; starting now at tcp:5037\r\n"
                                         "* daemon started successfully\r\n  " +
                                             NO_DEVICES,
                                         1),
                      FakeAnswer::silent(), false, false},
        // Output from the phone: it was reached, and the result stays unexamined.
        UnreachedCase{"PhoneAnsweredToo", FakeAnswer::wrote("Unknown package\n", NO_DEVICES, 1),
                      FakeAnswer::silent(), true, true},
        UnreachedCase{"ExitZero", FakeAnswer::failed(NO_DEVICES, 0), FakeAnswer::silent(), true,
                      true},
        UnreachedCase{
            "PhoneToolsOwnError",
            FakeAnswer::failed("Error: Unknown operation string: RUN_IN_BACKGROUND\n", 255),
            FakeAnswer::failed("Security exception: Permission Denial\n", 255), true, true},
        UnreachedCase{"NonZeroExitAlone", FakeAnswer::said("", 1), FakeAnswer::said("", 1), true,
                      true}),
    ByCaseName());

TEST_F(AutostartBlock, SaveThatFailsIsLoggedAndTheAppStillGetsItsClosingLine) {
    fake().fallback(FakeAnswer::silent());
    // A file where the per-user folder should be: the folder cannot be made.
    write_file(user_data_dir(), "in the way");
    run({"com.a"});
    const QStringList got = lines();
    // The run logs the opening line, the save error, the restricted line, then the closing lines.
    ASSERT_EQ(got.size(), 3 + CLOSING.size()) << got.join('|');
    // The save error comes before the app's restricted line.
    EXPECT_TRUE(got[1].startsWith("  [ERROR] Could not save com.a to the blocked list: "))
        << got[1];
    EXPECT_EQ(got[2], restricted("com.a"));
}

TEST_F(AutostartBlock, TwoBatchesSavingAtOnceLoseNoName) {
    // Both threads share one bridge and one log sink and save into the same folder at once; all
    // eight names must end up in the list.
    fake().fallback(FakeAnswer::silent());
    const QStringList first{"com.a1", "com.a2", "com.a3", "com.a4"};
    const QStringList second{"com.b1", "com.b2", "com.b3", "com.b4"};
    const bridge::Bridge bridge = adb();
    const LogSink log = sink();
    std::thread other([&] { run_autostart_block(bridge, second, user_data_dir(), log); });
    run_autostart_block(bridge, first, user_data_dir(), log);
    other.join();
    const QStringList all = first + second;
    EXPECT_EQ(blocked(), QSet<QString>(all.begin(), all.end()));
}

}  // namespace

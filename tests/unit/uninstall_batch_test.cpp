// The uninstall batch against the fake bridge: its lines in order and the commands it sends.
#include <gtest/gtest.h>

#include "apps/uninstall_batch.h"
#include "support/bridge_fixture.h"
#include "support/case_names.h"

using namespace Qt::Literals::StringLiterals;

namespace {

using case_names::PrintTo;

using namespace std::chrono_literals;

// These are the exact argument lists the batch hands the bridge; the fake picks its answer by
// matching them and records each one in its journal.
const QStringList UNINSTALL_A{"shell", "pm", "uninstall", "-k", "--user", "0", "com.a"};
const QStringList UNINSTALL_B{"shell", "pm", "uninstall", "-k", "--user", "0", "com.b"};
const QStringList UNINSTALL_C{"shell", "pm", "uninstall", "-k", "--user", "0", "com.c"};
// This command closes every batch once all uninstalls have run.
const QStringList DEVELOPER_OFF{
    "shell", "settings", "put", "global", "development_settings_enabled", "0"};

const QString OFF_LINE = u"[OK] Developer Options automatically turned off."_s;
const QString CLEAN_LINE = u"Phone is clean! Client is good to go."_s;
const QString NOTE = u"[NOTE] Could not disable Developer Options: "_s;
// This is the reason text a step gets when the bridge is stopped at its time limit.
const QString TIMED_OUT = u"the bridge ran past its time limit and was stopped"_s;

class UninstallBatch : public BridgeFixture {
  protected:
    // Short enough that a hanging run ends soon, long enough for a busy machine to start the fake.
    static bridge::Limits short_batch_step() { return {.batch_step = 2000ms}; }
};

// Each app gets a "Removing" line, then its result line. The summary counts successes over apps
// tried (2/3). The journal shows one uninstall per app in the given order, and the switch is sent
// after the failure as well.
TEST_F(UninstallBatch, ThreeAppsSecondFailsLogsEachResultThenSwitchesDeveloperOptionsOff) {
    fake().answer(UNINSTALL_A, FakeAnswer::said("Success\n"));
    // Here the failure text and exit code 1 both yield FAIL, but only the missing "Success"
    // decides it.
    fake().answer(UNINSTALL_B, FakeAnswer::said("Failure [DELETE_FAILED_INTERNAL_ERROR]\n", 1));
    fake().answer(UNINSTALL_C, FakeAnswer::said("Success\n"));
    fake().answer(DEVELOPER_OFF, FakeAnswer::silent());

    run_uninstall_batch(adb(), {"com.a", "com.b", "com.c"}, sink());

    EXPECT_EQ(lines(), (QStringList{"Removing com.a...", "  [OK] com.a", "Removing com.b...",
                                    "  [FAIL] com.b", "Removing com.c...", "  [OK] com.c",
                                    "\nDone! Removed 2/3 app(s).", OFF_LINE, CLEAN_LINE}));
    EXPECT_EQ(fake().journal(),
              (QList<QStringList>{UNINSTALL_A, UNINSTALL_B, UNINSTALL_C, DEVELOPER_OFF}));
}

// answer scripts what the fake prints and returns for the one uninstall; removed says whether the
// result line should read OK.
struct SuccessCase {
    const char* name;
    FakeAnswer answer;
    bool removed;
};

class UninstallSuccessRule : public UninstallBatch,
                             public ::testing::WithParamInterface<SuccessCase> {};

// Only "Success" in standard output, case-sensitive, counts; the exit code is not looked at.
TEST_P(UninstallSuccessRule, DecidesTheResultLine) {
    fake().answer(UNINSTALL_A, GetParam().answer);
    fake().answer(DEVELOPER_OFF, FakeAnswer::silent());
    run_uninstall_batch(adb(), {"com.a"}, sink());
    EXPECT_EQ(lines(), (QStringList{"Removing com.a...",
                                    GetParam().removed ? "  [OK] com.a" : "  [FAIL] com.a",
                                    GetParam().removed ? "\nDone! Removed 1/1 app(s)."
                                                       : "\nDone! Removed 0/1 app(s).",
                                    OFF_LINE, CLEAN_LINE}));
}

// "Success" counts anywhere in standard output, even inside brackets with a trailing CRLF, and
// despite exit 1. Lowercase "success", text only on standard error, and no output all count as
// failures.
INSTANTIATE_TEST_SUITE_P(
    Cases, UninstallSuccessRule,
    ::testing::Values(SuccessCase{"Alone", FakeAnswer::said("Success"), true},
                      SuccessCase{"AmidText",
                                  FakeAnswer::said("Performing uninstall... [Success] done\r\n"),
                                  true},
                      SuccessCase{"NonZeroExitIgnored", FakeAnswer::said("Success\n", 1), true},
                      SuccessCase{"LowerCaseOnly", FakeAnswer::said("success\n"), false},
                      SuccessCase{"OnlyOnStandardError", FakeAnswer::failed("Success\n", 0), false},
                      SuccessCase{"NothingPrinted", FakeAnswer::silent(), false}),
    ByCaseName());

// The fallback answers every unscripted command, so both uninstalls fail. The closing lines still
// appear and the switch is still the last command sent.
TEST_F(UninstallBatch, EveryUninstallFailingStillSwitchesDeveloperOptionsOff) {
    fake().fallback(FakeAnswer::said("Failure [DELETE_FAILED_USER_RESTRICTED]\n", 1));
    fake().answer(DEVELOPER_OFF, FakeAnswer::silent());
    run_uninstall_batch(adb(), {"com.a", "com.b"}, sink());
    EXPECT_EQ(lines(),
              (QStringList{"Removing com.a...", "  [FAIL] com.a", "Removing com.b...",
                           "  [FAIL] com.b", "\nDone! Removed 0/2 app(s).", OFF_LINE, CLEAN_LINE}));
    EXPECT_EQ(fake().journal().last(), DEVELOPER_OFF);
}

struct SwitchCase {
    const char* name;
    FakeAnswer answer;
    QStringList closing;  // the lines after the summary
};

class DeveloperOptionsSwitch : public UninstallBatch,
                               public ::testing::WithParamInterface<SwitchCase> {};

// A non-zero exit of the switch is a failure, told by its error output; exit 0 counts as done.
TEST_P(DeveloperOptionsSwitch, ClosesTheBatchWithWhatThePhoneDid) {
    fake().answer(UNINSTALL_A, FakeAnswer::said("Success\n"));
    fake().answer(DEVELOPER_OFF, GetParam().answer);
    run_uninstall_batch(adb(), {"com.a"}, sink());
    EXPECT_EQ(lines(),
              QStringList({"Removing com.a...", "  [OK] com.a", "\nDone! Removed 1/1 app(s)."}) +
                  GetParam().closing);
}

// This refusal uses CRLF line endings and ends in blank lines, which shows how the note text is
// normalised.
const QByteArray REFUSAL =
    "Security exception: Permission denial: writing to settings requires:"
    "android.permission.WRITE_SECURE_SETTINGS\r\n\r\n"
    "java.lang.SecurityException: Permission denial\r\n";

// Exit 0 counts as done even with error text. A non-zero exit gives the note with standard error,
// CRLF turned to LF and trailing whitespace trimmed. Blank error output (" \n") falls back to
// "exit code 7". Each undecodable byte becomes U+FFFD, and 100000 bytes are cut to 4000 characters
// plus an ellipsis.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeveloperOptionsSwitch,
    ::testing::Values(
        SwitchCase{"Done", FakeAnswer::silent(), {OFF_LINE, CLEAN_LINE}},
        // A bridge without the shell protocol reports exit 0 whatever the phone said.
        SwitchCase{
            "ExitZeroDespiteErrorText", FakeAnswer::failed(REFUSAL, 0), {OFF_LINE, CLEAN_LINE}},
        SwitchCase{"PhoneRefuses",
                   FakeAnswer::failed(REFUSAL, 255),
                   {NOTE + "Security exception: Permission denial: writing to settings requires:"
                           "android.permission.WRITE_SECURE_SETTINGS\n\n"
                           "java.lang.SecurityException: Permission denial"}},
        SwitchCase{"PhoneGone",
                   FakeAnswer::failed("error: no devices/emulators found\n", 1),
                   {NOTE + "error: no devices/emulators found"}},
        SwitchCase{"NoErrorOutput", FakeAnswer::wrote("Fine\n", " \n", 7), {NOTE + "exit code 7"}},
        SwitchCase{"UndecodableErrorOutput",
                   FakeAnswer::failed("Fehler \xff\xfe!\n", 255),
                   {NOTE + u"Fehler \uFFFD\uFFFD!"_s}},
        SwitchCase{"HugeErrorOutputCut",
                   FakeAnswer::failed(QByteArray(100000, 'x'), 255),
                   {NOTE + QString(4000, u'x') + u"\u2026"_s}}),
    ByCaseName());

// Deleting the fake's program means no bridge process can start. Each app then fails with a
// non-empty reason after the colon, and the switch gives the note instead of the two closing
// lines, for six lines in all.
TEST_F(UninstallBatch, BridgeThatCannotStartFailsEachAppWithItsReasonAndGivesTheNote) {
    ASSERT_TRUE(QFile::remove(fake().program()));
    run_uninstall_batch(adb(), {"com.a", "com.b"}, sink());
    const QStringList got = lines();
    ASSERT_EQ(got.size(), 6) << got.join('|');
    EXPECT_EQ(got[0], "Removing com.a...");
    EXPECT_TRUE(got[1].startsWith("  [FAIL] com.a: ")) << got[1];
    EXPECT_GT(got[1].size(), u"  [FAIL] com.a: "_s.size());
    EXPECT_EQ(got[2], "Removing com.b...");
    EXPECT_TRUE(got[3].startsWith("  [FAIL] com.b: ")) << got[3];
    EXPECT_EQ(got[4], "\nDone! Removed 0/2 app(s).");
    EXPECT_TRUE(got[5].startsWith(NOTE)) << got[5];
    EXPECT_GT(got[5].size(), NOTE.size());
}

// The 60 s answer overruns the 2000 ms step limit, so com.a fails with the timeout reason and
// com.b is still attempted.
TEST_F(UninstallBatch, HangingUninstallEndsAtItsLimitAndTheBatchGoesOn) {
    fake().answer(UNINSTALL_A, FakeAnswer::slow(60s));
    fake().answer(UNINSTALL_B, FakeAnswer::said("Success\n"));
    fake().answer(DEVELOPER_OFF, FakeAnswer::silent());
    run_uninstall_batch(adb(short_batch_step()), {"com.a", "com.b"}, sink());
    EXPECT_EQ(lines(),
              (QStringList{"Removing com.a...", "  [FAIL] com.a: " + TIMED_OUT, "Removing com.b...",
                           "  [OK] com.b", "\nDone! Removed 1/2 app(s).", OFF_LINE, CLEAN_LINE}));
}

// A switch that times out closes with the note carrying the timeout reason, and the clean line is
// not written.
TEST_F(UninstallBatch, DeveloperOptionsRunPastItsLimitGivesTheNoteInsteadOfTheClosingLines) {
    fake().answer(UNINSTALL_A, FakeAnswer::said("Success\n"));
    fake().answer(DEVELOPER_OFF, FakeAnswer::slow(60s));
    run_uninstall_batch(adb(short_batch_step()), {"com.a"}, sink());
    EXPECT_EQ(lines(), (QStringList{"Removing com.a...", "  [OK] com.a",
                                    "\nDone! Removed 1/1 app(s).", NOTE + TIMED_OUT}));
}

}  // namespace

/*
 * Drives the Smart Scan button against a fake bridge and checks three things: the log lines it
 * writes, the order of the bridge commands it sends, and what the log holds when the button comes
 * back. Each test sets the fake's answer for each command. It then calls run_scan, which passes
 * the button name, its idle text and the expected last line to run_job from ScanJobFixture. The
 * cases cover a normal rating, a phone with only whitelisted apps, a listing without package
 * lines, queries that time out or fail to decode, and a missing bridge.
 */
#include <QDir>
#include <QPushButton>

#include <chrono>

#include <gtest/gtest.h>

#include "bridge/commands.h"
#include "support/scan_job_fixture.h"

using namespace Qt::Literals::StringLiterals;

namespace {

using namespace std::chrono_literals;

const QString START = u"[SMART SCAN] Analyzing apps for threats..."_s;
// The button's text while no scan runs; run_job is given it to compare against.
const QString IDLE = u"  Smart Scan \u2014 Detect Threats  "_s;

class SmartScan : public ScanJobFixture {
  protected:
    void run_scan(const QString& last_line, bridge::Limits limits = {}) {
        run_job("btn_scan", IDLE, last_line, limits);
    }
};

TEST_F(SmartScan, RatesUserAppsLogsItsLinesAndRestoresTheButtonAfterTheOutcome) {
    // The listing mixes CRLF and LF endings with a non-package WARNING line and whitelisted or
    // blocked names, and the expected log counts 3 apps out of its five package lines.
    fake().answer(bridge::cmd::LIST_USER_PACKAGES,
                  FakeAnswer::said("package:com.x.cleaner\r\npackage:com.google.android.gms\n"
                                   "package:com.quorvel.helper\npackage:com.blocked\n"
                                   "WARNING: noise\npackage:com.plain\n"));
    // Two names plus a blank line, and the expected overlay count is 2, so the blank line does not
    // count.
    fake().answer(bridge::cmd::QUERY_OVERLAY,
                  FakeAnswer::said("com.x.cleaner\ncom.android.systemui\n\n"));
    // Three receiver lines name two packages, and the expected auto-start count is 2.
    fake().answer(bridge::cmd::QUERY_BOOT_RECEIVERS,
                  FakeAnswer::said("com.x.cleaner/.Boot\ncom.blocked/.Boot\ncom.blocked/.Other\n"));
    fake().answer(bridge::cmd::QUERY_DEVICE_POLICY,
                  FakeAnswer::said("Admins:\n  admin=ComponentInfo{com.quorvel.helper/.Admin}\n"));
    // The boot receiver of com.blocked was blocked before, so it weighs nothing.
    write_file(blocked_list_file(), R"(["com.blocked"])");

    const QString done = u"Analysis done: 1 HIGH RISK, 0 SUSPICIOUS detected."_s;
    run_scan(done);

    // The expected lines begin with an empty line before START.
    const QStringList expected{QString(), START, u"Found 3 apps. Checking permissions..."_s,
                               u"Overlay: 2  |  Auto-start: 2  |  Device Admin: 1"_s, done};
    EXPECT_EQ(job_lines(*m_app, START, expected), expected);
    // After the listing, each query is sent once and in this order.
    EXPECT_EQ(
        job_commands(fake()),
        (QList<QStringList>{bridge::cmd::LIST_USER_PACKAGES, bridge::cmd::QUERY_OVERLAY,
                            bridge::cmd::QUERY_BOOT_RECEIVERS, bridge::cmd::QUERY_DEVICE_POLICY}));
    // ASSERT stops the test here, so log_at_restore is never read for a button that was not
    // restored.
    ASSERT_TRUE(m_watch->restored());
    // The outcome line must already be in the log when the button is restored.
    EXPECT_TRUE(m_watch->log_at_restore().contains(done));
}

TEST_F(SmartScan, PhoneWithOnlyWhitelistedAppsRunsNoQuery) {
    fake().answer(
        bridge::cmd::LIST_USER_PACKAGES,
        FakeAnswer::said("package:com.google.android.gms\npackage:com.google.android.gsf\n"
                         "package:com.quorvel.adpush\n"));
    const QString none = u"No 3rd-party apps found."_s;
    run_scan(none);

    const QStringList expected{QString(), START, none};
    EXPECT_EQ(job_lines(*m_app, START, expected), expected);
    // With nothing left to rate, none of the three queries is sent.
    EXPECT_EQ(job_commands(fake()), (QList<QStringList>{bridge::cmd::LIST_USER_PACKAGES}));
    EXPECT_TRUE(m_watch->log_at_restore().contains(none));
}

TEST_F(SmartScan, CleanListingWithoutPackageLinesEndsAsAnEmptyPhone) {
    // A bridge without the shell protocol exits 0 whatever happened on the phone.
    fake().answer(bridge::cmd::LIST_USER_PACKAGES,
                  FakeAnswer::failed("error: no devices/emulators found\n", 0));
    run_scan(u"No 3rd-party apps found."_s);
    // Only the listing command was sent.
    EXPECT_EQ(job_commands(fake()).size(), 1);
}

TEST_F(SmartScan, FailedQueriesCountZeroAndTheScanCompletes) {
    fake().answer(bridge::cmd::LIST_USER_PACKAGES,
                  FakeAnswer::said("package:com.a\npackage:com.b\n"));
    // Past the query limit: the run is stopped and its finding is empty.
    fake().answer(bridge::cmd::QUERY_OVERLAY, FakeAnswer::slow(60s, "com.a\n"));
    fake().answer(bridge::cmd::QUERY_BOOT_RECEIVERS, FakeAnswer::said("com.a/.Boot\n"));
    // Not valid in the code page: the run fails on decoding.
    fake().answer(bridge::cmd::QUERY_DEVICE_POLICY,
                  FakeAnswer::said("ComponentInfo{com.a/.X}\xff\xfe\n"));

    const QString done = u"Analysis done: 0 HIGH RISK, 1 SUSPICIOUS detected."_s;
    // The 500 ms query limit lets the 60 s overlay answer run past it, so overlay, auto-start and
    // admin count 0, 1 and 0.
    run_scan(done, {.query = std::chrono::milliseconds(500)});
    const QStringList expected{QString(), START, u"Found 2 apps. Checking permissions..."_s,
                               u"Overlay: 0  |  Auto-start: 1  |  Device Admin: 0"_s, done};
    EXPECT_EQ(job_lines(*m_app, START, expected), expected);
}

TEST_F(SmartScan, ListingThatCannotRunRestoresTheButtonThenReportsTheError) {
    // The expected last line is only the fixed start of the error message.
    run_job_without_bridge("btn_scan", IDLE, u"[ERROR] Could not list the installed apps: "_s);
}

}  // namespace

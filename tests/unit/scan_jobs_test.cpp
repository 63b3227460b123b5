// The two scan jobs against the fake bridge, without a window: what they give back, their log
// lines, and the moment they hand the button back.
#include <QDir>

#include <gtest/gtest.h>

#include "apps/bloatware.h"
#include "apps/smart_scan.h"
#include "bridge/commands.h"
#include "support/bridge_fixture.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// A restore that records into the log sink's lines, so their order shows.
class ScanJobs : public BridgeFixture {
  protected:
    // The callback writes RESTORED through a copy of the same sink the jobs log to, so lines()
    // shows when each job hands the button back relative to its own messages.
    std::function<void()> restore() {
        return [log = sink()] { log(RESTORED); };
    }

    static inline const QString RESTORED = u"<button restored>"_s;
};

// Of the three listed packages, only two come back. The test expects the one rated 7 first, and
// the plain one rated suspicious from its boot receiver second. The button is restored only after
// all three summary lines.
TEST_F(ScanJobs, SmartScanGivesTheRatedAppsAndRestoresAfterItsLines) {
    fake().answer(
        bridge::cmd::LIST_USER_PACKAGES,
        FakeAnswer::said(
            "package:com.plain\npackage:com.x.cleaner\npackage:com.google.android.gms\n"));
    fake().answer(bridge::cmd::QUERY_OVERLAY, FakeAnswer::said("com.x.cleaner\n"));
    fake().answer(bridge::cmd::QUERY_BOOT_RECEIVERS, FakeAnswer::said("com.plain/.Boot\n"));
    fake().answer(bridge::cmd::QUERY_DEVICE_POLICY, FakeAnswer::silent());

    const QList<ScanResult> results = run_smart_scan(adb(), sink(), user_data_dir(), restore());

    ASSERT_EQ(results.size(), 2);
    EXPECT_EQ(results[0].package, u"com.x.cleaner"_s);
    EXPECT_EQ(results[0].score, 7);
    EXPECT_EQ(results[1].package, u"com.plain"_s);
    EXPECT_EQ(results[1].risk, RiskLevel::suspicious);
    EXPECT_EQ(lines(),
              (QStringList{"Found 2 apps. Checking permissions...",
                           "Overlay: 1  |  Auto-start: 1  |  Device Admin: 0",
                           "Analysis done: 1 HIGH RISK, 1 SUSPICIOUS detected.", RESTORED}));
}

TEST_F(ScanJobs, SmartScanThatCannotListRestoresFirstAndGivesNothing) {
    // Without the fake program, the bridge cannot run. The job then restores the button first,
    // logs the error and returns an empty list.
    QFile::remove(fake().program());
    const QList<ScanResult> results = run_smart_scan(adb(), sink(), std::nullopt, restore());
    EXPECT_TRUE(results.isEmpty());
    const QStringList events = lines();
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[0], RESTORED);
    EXPECT_TRUE(events[1].startsWith("[ERROR] Could not list the installed apps: ")) << events[1];
}

// Of the two system packages, only the one in the bloatware table is found, with the table's
// label. Unlike the smart scan, this job restores the button before its outcome line.
TEST_F(ScanJobs, BloatwareFinderGivesTheEntriesAndRestoresBeforeTheOutcome) {
    fake().answer(bridge::cmd::LIST_SYSTEM_PACKAGES,
                  FakeAnswer::said("package:com.microsoft.skydrive\npackage:com.android.phone\n"));
    const QList<BloatwareEntry> found = find_bloatware_on_phone(adb(), sink(), restore());
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].package, u"com.microsoft.skydrive"_s);
    EXPECT_EQ(found[0].label, u"OneDrive"_s);
    EXPECT_EQ(lines(), (QStringList{RESTORED, "Found 1 pre-installed bloatware apps."}));
}

// The bridge's error output with two phones attached, or nothing at all: both end the job as a
// failed listing, never as a phone without apps.
TEST_F(ScanJobs, ListingThatExitsBadlyWithoutPackageLinesIsReportedAsFailed) {
    // An answer with error text gives that text, trimmed, as the reason. A blank answer with a bad
    // exit gives "exit code" and its number instead.
    const struct {
        FakeAnswer answer;
        const char* reason;
    } answers[] = {
        {FakeAnswer::failed("error: more than one device/emulator\n", 1),
         "error: more than one device/emulator"},
        {FakeAnswer::said("\n", 255), "exit code 255"},
    };
    for (const auto& a : answers) {
        SCOPED_TRACE(a.reason);
        fake().answer(bridge::cmd::LIST_USER_PACKAGES, a.answer);
        fake().answer(bridge::cmd::LIST_SYSTEM_PACKAGES, a.answer);
        // Only this round's lines are compared. Each job restores the button and then logs its own
        // failed-listing error.
        const qsizetype before = lines().size();
        EXPECT_TRUE(run_smart_scan(adb(), sink(), std::nullopt, restore()).isEmpty());
        EXPECT_TRUE(find_bloatware_on_phone(adb(), sink(), restore()).isEmpty());
        const QString reason = QString::fromLatin1(a.reason);
        EXPECT_EQ(
            lines().mid(before),
            (QStringList{RESTORED, "[ERROR] Could not list the installed apps: " + reason, RESTORED,
                         "[ERROR] Could not list the pre-installed apps: " + reason}));
    }
    // No overlay query is ever made, so a failed listing ends the smart scan before any permission
    // check.
    EXPECT_EQ(fake().count(bridge::cmd::QUERY_OVERLAY), 0);
}

}  // namespace

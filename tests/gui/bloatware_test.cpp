/*
 * Runs the bloatware scan from its main-window button against the fake bridge and checks the lines
 * it logs, the one command it sends, and that the button shows its idle text again before the
 * outcome line appears. Each parameter case pairs a package listing with the outcome line it
 * should yield, from two apps found down to an empty listing. A last case runs with no bridge at
 * all and expects an error line in place of the not-found line.
 */
#include <QPushButton>

#include <gtest/gtest.h>

#include "bridge/commands.h"
#include "support/case_names.h"
#include "support/scan_job_fixture.h"

using namespace Qt::Literals::StringLiterals;

namespace {

using case_names::PrintTo;

const QString START = u"[BLOATWARE] Scanning pre-installed apps..."_s;
const QString IDLE = u"  Remove Pre-installed Bloatware  "_s;
const QString NONE = u"No known bloatware found on this device."_s;

class BloatwareScan : public ScanJobFixture {
  protected:
    // IDLE is the text the button must show again once the job ends, and last_line is the line the
    // job is expected to log last.
    void run_scan(const QString& last_line) { run_job("btn_bloatware", IDLE, last_line); }
};

struct FinderCase {
    const char* name;
    const char* listing;
    const char* outcome;
};

class BloatwareOutcome : public BloatwareScan, public ::testing::WithParamInterface<FinderCase> {};

TEST_P(BloatwareOutcome, RestoresTheButtonBeforeTheOutcomeLine) {
    fake().answer(bridge::cmd::LIST_SYSTEM_PACKAGES, FakeAnswer::said(GetParam().listing));
    const QString outcome = QString::fromLatin1(GetParam().outcome);
    run_scan(outcome);

    // The job writes an empty line, the start line and then the outcome line, with nothing in
    // between.
    const QStringList expected{QString(), START, outcome};
    EXPECT_EQ(job_lines(*m_app, START, expected), expected);
    EXPECT_EQ(job_commands(fake()), (QList<QStringList>{bridge::cmd::LIST_SYSTEM_PACKAGES}));
    ASSERT_TRUE(m_watch->restored());
    // The log captured when the button was restored lacks the outcome line, which proves the
    // restore came first.
    EXPECT_FALSE(m_watch->log_at_restore().contains(outcome));
}

// Trailing spaces and a CR are tolerated, as TwoInTable and OneFound show, but an indented line or
// one without the prefix does not count, so OnlyLinesWithThePrefixCount finds only its netflix
// line.
INSTANTIATE_TEST_SUITE_P(
    Cases, BloatwareOutcome,
    ::testing::Values(FinderCase{"TwoInTable",
                                 "package:com.microsoft.skydrive\npackage:com.android.phone\n"
                                 "package:com.samsung.android.bixby.agent\r\n",
                                 "Found 2 pre-installed bloatware apps."},
                      FinderCase{"OneFound", "package:com.linkedin.android  \n",
                                 "Found 1 pre-installed bloatware apps."},
                      FinderCase{"OnlyLinesWithThePrefixCount",
                                 "Warning: something\n  package:com.linkedin.android\n\n"
                                 "com.microsoft.teams\npackage:com.netflix.mediaclient\n",
                                 "Found 1 pre-installed bloatware apps."},
                      FinderCase{"NoneOfTheTable",
                                 "package:com.android.phone\npackage:com.android.settings\n",
                                 "No known bloatware found on this device."},
                      FinderCase{"EmptyListing", "", "No known bloatware found on this device."}),
    ByCaseName());

TEST_F(BloatwareScan, ListingThatCannotRunRestoresTheButtonThenReportsTheError) {
    // The scan cannot run without a bridge, so the button comes back and the error line is logged
    // instead.
    run_job_without_bridge("btn_bloatware", IDLE,
                           u"[ERROR] Could not list the pre-installed apps: "_s);
    EXPECT_FALSE(log_lines(*m_app).contains(NONE));
}

}  // namespace

// The main window opens the result windows and acts on each window's own ticks.
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include "bridge/commands.h"
#include "gui/bloatware_list_window.h"
#include "gui/main_window.h"
#include "gui/smart_app_list_window.h"
#include "support/case_names.h"
#include "support/result_window_fixture.h"
#include "support/scan_job_fixture.h"

using namespace Qt::Literals::StringLiterals;

namespace {

using case_names::PrintTo;

// What reached a window's button: the window's ticks at the moment of the press.
template <typename W, typename Signal>
void record_press(W* window, Signal signal, QList<QStringList>& presses) {
    // Reads ticked() inside the handler, so each entry is the window's ticks at the moment of the
    // press, before any deletion. The window is the connection's context, so the lambda stops
    // firing once the window is destroyed. `presses` must outlive the connection.
    QObject::connect(window, signal, window, [window, &presses] { presses << window->ticked(); });
}

// Over `app`, an older smart scan window with a high and a safe row, a newer one with a high row,
// and a bloatware window with one unticked row.
struct ThreeWindows {
    // A QPointer turns null once its window is deleted, which the tests use to see that a press
    // closed and deleted that window.
    QPointer<SmartAppListWindow> older, newer;
    QPointer<BloatwareListWindow> bloat;
};

ThreeWindows open_three_windows(FonwickToolApp* app) {
    // Opened in this order: the older smart scan window, the newer one, then the bloatware window.
    // Opening the newer one does not close the older.
    return {app->show_smart_app_list(
                {rated("com.old.high", RiskLevel::high), rated("com.old.safe", RiskLevel::safe)}),
            app->show_smart_app_list({rated("com.new.high", RiskLevel::high)}),
            app->show_bloatware_list({{"com.b", "B"}})};
}

class ResultWindowWiring : public ScanJobFixture {};

TEST_F(ResultWindowWiring, EachButtonActsOnItsOwnWindowAlsoWhileANewerOneIsOpen) {
    FonwickToolApp* app = make_app(offline_settings(), folders());
    // The structured bindings copy the three QPointers, so each copy still turns null when its own
    // window is deleted.
    const auto [older, newer, bloat] = open_three_windows(app);
    for (QWidget* w : {static_cast<QWidget*>(older.data()), static_cast<QWidget*>(newer.data()),
                       static_cast<QWidget*>(bloat.data())}) {
        EXPECT_TRUE(w->isVisible());
        // Each result window is a child of the main window, not of another result window.
        EXPECT_EQ(w->parentWidget(), app);
    }
    QList<QStringList> uninstall, autostart, remove;
    record_press(older.data(), &SmartAppListWindow::uninstall_requested, uninstall);
    record_press(newer.data(), &SmartAppListWindow::autostart_block_requested, autostart);
    record_press(bloat.data(), &BloatwareListWindow::uninstall_requested, remove);

    // on_screen_order sorts the boxes from top to bottom, so index 1 is com.old.safe, which starts
    // unticked. Clicking it ticks it, so both names reach the press.
    on_screen_order<QCheckBox>(*older, {})[1]->click();
    find_widget<QPushButton>(*older, "btn_uninstall")->click();
    drain_events();
    EXPECT_EQ(uninstall, (QList<QStringList>{{"com.old.high", "com.old.safe"}}));
    // Only the window whose button was pressed is deleted; the newer window stays open.
    EXPECT_TRUE(older.isNull());
    ASSERT_FALSE(newer.isNull());

    find_widget<QPushButton>(*newer, "btn_disable_autostart")->click();
    drain_events();
    EXPECT_EQ(autostart, (QList<QStringList>{{"com.new.high"}}));
    EXPECT_TRUE(newer.isNull());

    ASSERT_FALSE(bloat.isNull());
    find_widget<QPushButton>(*bloat, "btn_remove_bloatware")->click();
    drain_events();
    // The bloatware row starts unticked, so its press hands on one empty list and still closes the
    // window.
    EXPECT_EQ(remove, (QList<QStringList>{{}}));
    EXPECT_TRUE(bloat.isNull());
}

// The same buttons against the fake bridge: each window's ticks reach the phone as its batch.
TEST_F(ResultWindowWiring, UninstallAndBlockingSendTheirOwnWindowsNames) {
    // Only the listed commands get scripted answers. The fallback answers every other command with
    // silence.
    fake().answer(bridge::cmd::uninstall(u"com.old.high"_s), FakeAnswer::said("Success\n"));
    // The boot receiver query names one receiver of com.new.high, and disabling that component is
    // answered as done.
    fake().answer(bridge::cmd::QUERY_BOOT_RECEIVERS,
                  FakeAnswer::said("com.new.high/com.new.high.Boot$Receiver\n"));
    fake().answer(bridge::cmd::disable_component(u"com.new.high/com.new.high.Boot$Receiver"_s),
                  FakeAnswer::said("Component new state: disabled\n"));
    fake().fallback(FakeAnswer::silent());
    FonwickToolApp* app = make_app(offline_settings(), folders());
    const auto [older, newer, bloat] = open_three_windows(app);

    // Nothing was clicked in this window, so only its ticked high row is uninstalled.
    find_widget<QPushButton>(*older, "btn_uninstall")->click();
    // Waits for the uninstall batch's closing line before the next press, so the two batches and
    // their commands arrive in a fixed order.
    ASSERT_TRUE(wait_until(
        [&] { return log_lines(*app).contains(u"Phone is clean! Client is good to go."_s); }));
    find_widget<QPushButton>(*newer, "btn_disable_autostart")->click();
    ASSERT_TRUE(wait_until([&] {
        return log_lines(*app).contains(u"Restart the phone to confirm auto-start is gone."_s);
    }));
    find_widget<QPushButton>(*bloat, "btn_remove_bloatware")->click();
    // The bloatware row is unticked, so this batch only logs "No apps selected." and sends no
    // command. The last log line and the command list both show this.
    drain_events();

    EXPECT_TRUE(older.isNull() && newer.isNull() && bloat.isNull());
    const QStringList lines = log_lines(*app);
    EXPECT_TRUE(lines.contains(u"  [OK] com.old.high"_s));
    EXPECT_TRUE(lines.filter(u"com.old.safe"_s).isEmpty());  // unticked: never touched
    EXPECT_TRUE(lines.contains(u"  [OK] Auto-start fully blocked: com.new.high"_s));
    EXPECT_EQ(lines.last(), u"No apps selected."_s);
    // job_commands drops the device link's polls. What is left is the uninstall batch (the
    // uninstall, then turning developer options off), followed by the blocking batch (the query,
    // disabling the receiver, denying background work, then force stop).
    EXPECT_EQ(job_commands(fake()),
              (QList<QStringList>{
                  bridge::cmd::uninstall(u"com.old.high"_s),
                  bridge::cmd::DISABLE_DEVELOPER_OPTIONS,
                  bridge::cmd::QUERY_BOOT_RECEIVERS,
                  bridge::cmd::disable_component(u"com.new.high/com.new.high.Boot$Receiver"_s),
                  bridge::cmd::deny_background(u"com.new.high"_s),
                  bridge::cmd::force_stop(u"com.new.high"_s),
              }));
}

// The folders handed to the window are the only ones it uses: without a per-user folder nothing is
// saved, also while the environment names one.
TEST_F(ResultWindowWiring, WithoutAPerUserFolderBlockingLogsTheFailedSaveAndWritesNothing) {
    fake().fallback(FakeAnswer::silent());
    Folders no_user_folder = folders();
    // With user_data reset, the Folders handed to the window have no per-user data folder at all.
    no_user_folder.user_data.reset();
    FonwickToolApp* app = make_app(offline_settings(), no_user_folder);
    QPointer<SmartAppListWindow> window =
        app->show_smart_app_list({rated("com.new.high", RiskLevel::high)});

    find_widget<QPushButton>(*window, "btn_disable_autostart")->click();
    ASSERT_TRUE(wait_until([&] {
        return log_lines(*app).contains(u"Restart the phone to confirm auto-start is gone."_s);
    }));
    // If the expected error line is missing, the whole log, joined with '|', is printed with the
    // failure.
    EXPECT_TRUE(log_lines(*app).contains(
        u"  [ERROR] Could not save com.new.high to the blocked list: the per-user data folder "
        u"cannot be formed: its environment variable is not set"_s))
        << log_lines(*app).join(u'|').toStdString();
    // The failed save must not create config_dir() either.
    EXPECT_FALSE(QFileInfo::exists(config_dir()));
}

struct PressCase {
    const char* name;
    bool bloatware;      // the bloatware window with its one row ticked, else the smart scan's
    const char* first;   // the button pressed first
    const char* second;  // the button pressed next; nullptr: `first`, by a double click
    QString last_line;   // the batch's last line
    // The job commands the fake should receive, in order, from the one batch that acts.
    QList<QStringList> commands;
};

class ResultWindowPresses : public ScanJobFixture,
                            public ::testing::WithParamInterface<PressCase> {};

// Both presses arrive before the window, deleted later, is gone; only the first one acts.
TEST_P(ResultWindowPresses, ActOnceForTwoPressesBeforeTheWindowIsGone) {
    const PressCase& c = GetParam();
    // Only uninstalling com.h is answered as a success; every other command gets silence.
    fake().answer(bridge::cmd::uninstall(u"com.h"_s), FakeAnswer::said("Success\n"));
    fake().fallback(FakeAnswer::silent());
    FonwickToolApp* app = make_app(offline_settings(), folders());
    QWidget* w = nullptr;
    QList<bool> enabled_when_handed_on;
    // Runs when the window hands a request on, and records every button's enabled state at that
    // moment. The checks below expect all of them to be off.
    const auto record = [&] {
        for (QPushButton* b : w->findChildren<QPushButton*>())
            enabled_when_handed_on << b->isEnabled();
    };
    if (c.bloatware) {
        BloatwareListWindow* bloat = app->show_bloatware_list({{"com.h", "H"}});
        QObject::connect(bloat, &BloatwareListWindow::uninstall_requested, record);
        // The bloatware row starts unticked, so it is ticked here; otherwise the batch would have
        // no names to act on.
        on_screen_order<QCheckBox>(*bloat, {})[0]->click();
        w = bloat;
    } else {
        SmartAppListWindow* smart = app->show_smart_app_list({rated("com.h", RiskLevel::high)});
        QObject::connect(smart, &SmartAppListWindow::uninstall_requested, record);
        QObject::connect(smart, &SmartAppListWindow::autostart_block_requested, record);
        w = smart;
    }
    // Watches for the window's deletion without keeping the window alive.
    QPointer<QWidget> watched(w);
    auto* first = find_widget<QPushButton>(*w, QString::fromLatin1(c.first));
    // Two single clicks on two different buttons of the same window.
    if (c.second) {
        QTest::mouseClick(first, Qt::LeftButton);
        QTest::mouseClick(find_widget<QPushButton>(*w, QString::fromLatin1(c.second)),
                          Qt::LeftButton);
    } else {
        // As the window system delivers a double click; QTest's own sends the third event only.
        QTest::mousePress(first, Qt::LeftButton);
        QTest::mouseRelease(first, Qt::LeftButton);
        QTest::mouseDClick(first, Qt::LeftButton);
        QTest::mouseRelease(first, Qt::LeftButton);
    }
    // Both presses reached the window while it still existed, so the second press could have acted
    // if the first had not turned the buttons off.
    ASSERT_FALSE(watched.isNull());

    // Waits for the acting batch's last line, then drains events so that the window's deferred
    // deletion has run before it is checked.
    ASSERT_TRUE(wait_until([&] { return log_lines(*app).contains(c.last_line); }));
    drain_events();
    EXPECT_TRUE(watched.isNull());
    // The buttons were off before the press was handed on.
    EXPECT_FALSE(enabled_when_handed_on.isEmpty());
    EXPECT_FALSE(enabled_when_handed_on.contains(true));
    // Exactly one batch start line, for example "Removing 1 app(s)...". A second press that acted
    // would add a second line.
    EXPECT_EQ(log_lines(*app)
                  .filter(QRegularExpression(u"^(Removing|Disabling auto-start for) "
                                             u"\\d+ app\\(s\\)\\.\\.\\.$"_s))
                  .size(),
              1)
        << log_lines(*app).join(u'|').toStdString();
    EXPECT_EQ(log_lines(*app).count(c.last_line), 1);
    EXPECT_EQ(job_commands(fake()), c.commands);
}

const QString CLEAN = u"Phone is clean! Client is good to go."_s;
const QString RESTART = u"Restart the phone to confirm auto-start is gone."_s;
// One uninstall batch for com.h: the uninstall itself, then developer options turned off.
const QList<QStringList> UNINSTALLED = {bridge::cmd::uninstall(u"com.h"_s),
                                        bridge::cmd::DISABLE_DEVELOPER_OPTIONS};
// Silence answers the boot receiver query, so no component is disabled. Only background denial and
// force stop follow, unlike the wired test above, where one receiver was named and disabled.
const QList<QStringList> BLOCKED = {bridge::cmd::QUERY_BOOT_RECEIVERS,
                                    bridge::cmd::deny_background(u"com.h"_s),
                                    bridge::cmd::force_stop(u"com.h"_s)};

// In the two-button cases, only the first button's batch runs. For example, UninstallThenAutostart
// expects CLEAN and UNINSTALLED and nothing from blocking. Removing bloatware sends the same
// commands as an uninstall.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResultWindowPresses,
    ::testing::Values(PressCase{"UninstallDoubleClicked", false, "btn_uninstall", nullptr, CLEAN,
                                UNINSTALLED},
                      PressCase{"AutostartDoubleClicked", false, "btn_disable_autostart", nullptr,
                                RESTART, BLOCKED},
                      PressCase{"UninstallThenAutostart", false, "btn_uninstall",
                                "btn_disable_autostart", CLEAN, UNINSTALLED},
                      PressCase{"AutostartThenUninstall", false, "btn_disable_autostart",
                                "btn_uninstall", RESTART, BLOCKED},
                      PressCase{"RemoveBloatwareDoubleClicked", true, "btn_remove_bloatware",
                                nullptr, CLEAN, UNINSTALLED}),
    ByCaseName());

}  // namespace

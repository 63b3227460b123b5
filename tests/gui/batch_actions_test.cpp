// The step both result windows share, driven from a small window of ticked rows: what it logs,
// that the window goes, and that the batch runs the ticked names only.
#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>

#include <gtest/gtest.h>

#include "apps/blocked_list.h"
#include "gui/batch_actions.h"
#include "support/bridge_fixture.h"
#include "support/fixtures_gui.h"

using namespace Qt::Literals::StringLiterals;

namespace {

struct Row {
    const char* package;
    bool ticked;
};

using Handler =
    std::function<void(QWidget*, const QStringList&, const bridge::Bridge&, const LogSink&)>;

// A stand-in for a result window: one check box per row, named after its package, and one button
// that hands the names of the ticked boxes, in row order, to `handler`.
QWidget* make_window(const QList<Row>& rows, Handler handler, const bridge::Bridge& bridge,
                     const LogSink& log) {
    auto* window = new QWidget(nullptr, Qt::Window);
    // A handler that closes the window also frees it, and press_and_window_gone detects that
    // through its QPointer turning null.
    window->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(window);
    QList<QCheckBox*> boxes;
    for (const Row& row : rows) {
        auto* box = new QCheckBox(QString::fromUtf8(row.package), window);
        // The click handler reads the package back from the object name, not the visible text.
        box->setObjectName(QString::fromUtf8(row.package));
        box->setChecked(row.ticked);
        layout->addWidget(box);
        boxes << box;
    }
    auto* button = new QPushButton(u"act"_s, window);
    button->setObjectName(u"btn_act"_s);
    layout->addWidget(button);
    // The boxes are read when the button is clicked, so ticks changed after make_window count.
    // Names come in row order with unticked rows skipped: rows a (ticked), skip (unticked), b
    // (ticked) hand over {a, b}.
    QObject::connect(button, &QPushButton::clicked, window, [=] {
        QStringList ticked;
        for (QCheckBox* box : boxes) {
            if (box->isChecked()) ticked << box->objectName();
        }
        handler(window, ticked, bridge, log);
    });
    window->show();
    return window;
}

class BatchActions : public BridgeFixture {
  protected:
    // Presses the window's button; whether the window is gone afterwards.
    bool press_and_window_gone(QWidget* window) {
        // The QPointer turns null once the window is deleted; drain_events lets a deletion queued
        // by the close run before the check.
        QPointer<QWidget> watched(window);
        QTest::mouseClick(find_widget<QPushButton>(*window, u"btn_act"_s), Qt::LeftButton);
        drain_events();
        return watched.isNull();
    }
    bool wait_for_line(const QString& line) {
        return wait_until([&] { return lines().contains(line); });
    }
    // Auto-start blocking that saves to this test's per-user folder.
    Handler block_autostart() const {
        // The folder is copied into the closure, so the handler carries its own path.
        return [data_dir = user_data_dir()](QWidget* window, const QStringList& ticked,
                                            const bridge::Bridge& bridge, const LogSink& log) {
            block_autostart_of_ticked(window, ticked, bridge, data_dir, log);
        };
    }
};

TEST_F(BatchActions, NothingTickedLogsSoClosesTheWindowAndRunsNothing) {
    // Both batch steps must treat an empty selection the same way: one log line each and the
    // window closed.
    for (const Handler& handler : {Handler(uninstall_ticked), block_autostart()}) {
        QWidget* window = make_window({{"com.a", false}}, handler, adb(), sink());
        EXPECT_TRUE(press_and_window_gone(window));
    }
    // One identical line per handler, and an empty journal shows that neither sent any bridge
    // command.
    EXPECT_EQ(lines(), (QStringList{"No apps selected.", "No apps selected."}));
    EXPECT_TRUE(fake().journal().isEmpty());
}

TEST_F(BatchActions, RemoveClosesTheWindowLogsTheCountAndUninstallsTheTickedRowsInOrder) {
    // The base uninstall command; each ticked package is appended as its last argument.
    const QStringList uninstall{"shell", "pm", "uninstall", "-k", "--user", "0"};
    // Only com.b answers with failure and exit code 1, and every other command falls back to
    // success, so the tally should be 2 of 3.
    fake().answer(uninstall + QStringList{"com.b"}, FakeAnswer::said("Failure\n", 1));
    fake().fallback(FakeAnswer::said("Success\n"));
    QWidget* window =
        make_window({{"com.a", true}, {"com.skip", false}, {"com.b", true}, {"com.c", true}},
                    uninstall_ticked, adb(), sink());

    EXPECT_TRUE(press_and_window_gone(window));
    const QString clean = u"Phone is clean! Client is good to go."_s;
    ASSERT_TRUE(wait_for_line(clean)) << lines().join('|');

    // The count covers only the three ticked rows, so com.skip never appears. After the per-app
    // lines come the tally, the Developer Options line and the closing line.
    EXPECT_EQ(lines(), (QStringList{"\nRemoving 3 app(s)...", "Removing com.a...", "  [OK] com.a",
                                    "Removing com.b...", "  [FAIL] com.b", "Removing com.c...",
                                    "  [OK] com.c", "\nDone! Removed 2/3 app(s).",
                                    "[OK] Developer Options automatically turned off.", clean}));
    // The settings command that sets development_settings_enabled to 0 runs after the last
    // uninstall, matching the order of the log lines.
    EXPECT_EQ(fake().journal(), (QList<QStringList>{uninstall + QStringList{"com.a"},
                                                    uninstall + QStringList{"com.b"},
                                                    uninstall + QStringList{"com.c"},
                                                    {"shell", "settings", "put", "global",
                                                     "development_settings_enabled", "0"}}));
}

TEST_F(BatchActions, DisableAutostartClosesTheWindowLogsTheCountAndSavesToTheUserFolder) {
    // Every command gets the silent answer, so nothing here depends on what the phone says.
    fake().fallback(FakeAnswer::silent());
    QWidget* window =
        make_window({{"com.a", true}, {"com.skip", false}}, block_autostart(), adb(), sink());

    EXPECT_TRUE(press_and_window_gone(window));
    const QString last = u"Restart the phone to confirm auto-start is gone."_s;
    ASSERT_TRUE(wait_for_line(last)) << lines().join('|');

    const QStringList got = lines();
    ASSERT_GE(got.size(), 2);
    // Only one of the two rows is ticked, so the count is 1.
    EXPECT_EQ(got.first(), "\nDisabling auto-start for 1 app(s)...");
    EXPECT_EQ(got[1], "Disabling auto-start: com.a...");
    // The saved list, read back from the per-user folder the handler was given, holds exactly the
    // ticked name.
    EXPECT_EQ(load_blocked_list(user_data_dir()), QSet<QString>{"com.a"});
    // No bridge command names the unticked package.
    for (const QStringList& args : fake().journal()) EXPECT_FALSE(args.contains("com.skip"));
}

}  // namespace

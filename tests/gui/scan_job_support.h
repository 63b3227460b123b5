// Helpers for tests that run a scan job of the main window against the fake bridge.
#pragma once

#include <QEvent>
#include <QFile>
#include <QList>
#include <QObject>
#include <QPushButton>
#include <QStringList>

#include <memory>
#include <ostream>

#include "gui/main_window.h"
#include "support/bridge_fixture.h"
#include "support/qt_print.h"

// The job's lines: from the empty line before `start` on, keeping only lines that `expected`
// names, since the device link logs beside the job on its own schedule.
inline QStringList job_lines(const FonwickToolApp& app, const QString& start,
                             const QStringList& expected) {
    const QStringList all = log_lines(app);
    const qsizetype at = all.indexOf(start);
    if (at < 1) return {};
    QStringList kept;
    for (qsizetype i = at - 1; i < all.size(); ++i)
        if (expected.contains(all[i])) kept.append(all[i]);
    return kept;
}

// Waits for a log line that starts with `prefix` and returns it; empty when none came.
inline QString wait_for_line_starting(const FonwickToolApp& app, const QString& prefix) {
    QString found;
    wait_until([&] {
        for (const QString& line : log_lines(app))
            if (line.startsWith(prefix)) found = line;
        return !found.isEmpty();
    });
    return found;
}

// The commands the fake bridge received, without the phone polls of the device link.
inline QList<QStringList> job_commands(const FakeBridge& fake) {
    QList<QStringList> kept;
    for (const QStringList& args : fake.journal()) {
        if (args.value(0) == QLatin1String("devices")) continue;
        if (args.value(1) == QLatin1String("getprop")) continue;
        kept.append(args);
    }
    return kept;
}

// Records the log at the moment a button becomes enabled again, to check what came first.
class RestoreWatch : public QObject {
  public:
    RestoreWatch(FonwickToolApp* app, QPushButton* button) : m_app(app) {
        button->installEventFilter(this);
    }
    bool restored() const { return m_restored; }
    const QStringList& log_at_restore() const { return m_log_at_restore; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::EnabledChange && static_cast<QWidget*>(watched)->isEnabled() &&
            !m_restored) {
            m_restored = true;
            m_log_at_restore = log_lines(*m_app);
        }
        return false;
    }

  private:
    FonwickToolApp* m_app;
    bool m_restored = false;
    QStringList m_log_at_restore;
};

// The fake bridge in fresh folders, and a main window made on demand.
class ScanJob : public BridgeFixture {
  protected:
    // Presses the button named `button` of a new main window (its bridge with `limits`), checks
    // its busy look, and waits until the job's `last_line` is logged and the button is back with
    // `idle_text`.
    void run_job(const char* button, const QString& idle_text, const QString& last_line,
                 bridge::Limits limits = {}) {
        app = make_app(offline_settings(), folders(), limits);
        QPushButton* b = find_widget<QPushButton>(*app, button);
        watch = std::make_unique<RestoreWatch>(app, b);
        b->click();
        EXPECT_FALSE(b->isEnabled());
        EXPECT_EQ(b->text(), QStringLiteral("  Scanning...  "));
        ASSERT_TRUE(
            wait_until([&] { return b->isEnabled() && log_lines(*app).contains(last_line); }));
        EXPECT_EQ(b->text(), idle_text);
    }

    // Takes the bridge program away, presses the button named `button` of a new main window, and
    // checks that the job gives the button back with `idle_text` before it logs its error line,
    // which starts with `error_start` and goes on.
    void run_job_without_bridge(const char* button, const QString& idle_text,
                                const QString& error_start) {
        QFile::remove(fake().program());
        app = make_app(offline_settings(), folders());
        QPushButton* b = find_widget<QPushButton>(*app, button);
        RestoreWatch restore(app, b);
        b->click();
        const QString error_line = wait_for_line_starting(*app, error_start);
        ASSERT_FALSE(error_line.isEmpty());
        EXPECT_GT(error_line.size(), error_start.size());
        EXPECT_TRUE(b->isEnabled());
        EXPECT_EQ(b->text(), idle_text);
        ASSERT_TRUE(restore.restored());
        EXPECT_FALSE(restore.log_at_restore().contains(error_line));
    }

    FonwickToolApp* app = nullptr;
    std::unique_ptr<RestoreWatch> watch;
};

// Helpers for tests that run a scan job of the main window against the fake bridge.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

#include "gui/main_window.h"
#include "support/bridge_fixture.h"
#include "support/fixtures_gui.h"

class QEvent;
class QPushButton;

// The job's lines: from the empty line before `start` on, keeping only lines that `expected`
// names, since the device link logs beside the job on its own schedule.
QStringList job_lines(const FonwickToolApp& app, const QString& start, const QStringList& expected);

// Waits for a log line that starts with `prefix` and returns it; empty when none came.
QString wait_for_line_starting(const FonwickToolApp& app, const QString& prefix);

// The commands the fake bridge received, without the phone polls of the device link.
QList<QStringList> job_commands(const FakeBridge& fake);

// Records the log at the moment a button becomes enabled again, to check what came first.
class RestoreWatch : public QObject {
  public:
    RestoreWatch(FonwickToolApp* app, QPushButton* button);
    bool restored() const { return m_restored; }
    const QStringList& log_at_restore() const { return m_log_at_restore; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    FonwickToolApp* m_app;
    bool m_restored = false;
    QStringList m_log_at_restore;
};

// The fake bridge in fresh folders, and a main window made on demand.
class ScanJobFixture : public BridgeFixture {
  protected:
    // Presses the button named `button` of a new main window (its bridge with `limits`), checks
    // its busy look, and waits until the job's `last_line` is logged and the button is back with
    // `idle_text`.
    void run_job(const char* button, const QString& idle_text, const QString& last_line,
                 bridge::Limits limits = {});

    // Takes the bridge program away, presses the button named `button` of a new main window, and
    // checks that the job gives the button back with `idle_text` before it logs its error line,
    // which starts with `error_start` and goes on.
    void run_job_without_bridge(const char* button, const QString& idle_text,
                                const QString& error_start);

    FonwickToolApp* m_app = nullptr;
    std::unique_ptr<RestoreWatch> m_watch;
};

// Helpers for tests that run a scan job of the main window against the fake bridge.
#pragma once

#include <QEvent>
#include <QList>
#include <QObject>
#include <QPushButton>
#include <QStringList>

#include <ostream>

#include "shell/fonwick_tool_app.h"
#include "support/fake_bridge.h"
#include "support/fixtures.h"

// Readable failure messages for the texts these tests compare.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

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
    RestoreWatch(FonwickToolApp* app, QPushButton* button) : app_(app) {
        button->installEventFilter(this);
    }
    bool restored() const { return restored_; }
    const QStringList& log_at_restore() const { return log_at_restore_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::EnabledChange && static_cast<QWidget*>(watched)->isEnabled() &&
            !restored_) {
            restored_ = true;
            log_at_restore_ = log_lines(*app_);
        }
        return false;
    }

  private:
    FonwickToolApp* app_;
    bool restored_ = false;
    QStringList log_at_restore_;
};

/*
 * Drives main-window scan jobs against the fake bridge and reads back what they logged and sent.
 * job_lines and job_commands filter out the device link's own log lines and phone polls, which
 * arrive on their own schedule. RestoreWatch filters a button's events and snapshots the log the
 * first time the button is enabled again. run_job_without_bridge compares that snapshot with the
 * error line to show the button came back first. run_job keeps its RestoreWatch in m_watch so a
 * test can still read it after the job.
 */
#include "support/scan_job_fixture.h"

#include <QEvent>
#include <QFile>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

QStringList job_lines(const FonwickToolApp& app, const QString& start,
                      const QStringList& expected) {
    const QStringList all = log_lines(app);
    const qsizetype at = all.indexOf(start);
    // at < 1 covers both a start that was never logged (-1) and a start on the very first line,
    // which has no line before it.
    if (at < 1) return {};
    QStringList kept;
    // Starting one line early takes in the empty line before start, but only if expected names it
    // too.
    for (qsizetype i = at - 1; i < all.size(); ++i)
        if (expected.contains(all[i])) kept.append(all[i]);
    return kept;
}

QString wait_for_line_starting(const FonwickToolApp& app, const QString& prefix) {
    QString found;
    wait_until([&] {
        for (const QString& line : log_lines(app))
            if (line.startsWith(prefix)) found = line;
        return !found.isEmpty();
    });
    return found;
}

QList<QStringList> job_commands(const FakeBridge& fake) {
    QList<QStringList> kept;
    for (const QStringList& args : fake.journal()) {
        // value() gives an empty string past the end of the list, so a one-word command can be
        // tested at positions 0 and 1 without going out of range.
        if (args.value(0) == u"devices"_s) continue;
        if (args.value(1) == u"getprop"_s) continue;
        kept.append(args);
    }
    return kept;
}

RestoreWatch::RestoreWatch(FonwickToolApp* app, QPushButton* button) : m_app(app) {
    button->installEventFilter(this);
}

bool RestoreWatch::eventFilter(QObject* watched, QEvent* event) {
    // Only the first enable counts: m_restored keeps later enables from overwriting the snapshot.
    // Returning false lets the button still handle the event.
    if (event->type() == QEvent::EnabledChange && static_cast<QWidget*>(watched)->isEnabled() &&
        !m_restored) {
        m_restored = true;
        m_log_at_restore = log_lines(*m_app);
    }
    return false;
}

void ScanJobFixture::run_job(const char* button, const QString& idle_text, const QString& last_line,
                             bridge::Limits limits) {
    m_app = make_app(offline_settings(), folders(), limits);
    QPushButton* b = find_widget<QPushButton>(*m_app, QString::fromLatin1(button));
    m_watch = std::make_unique<RestoreWatch>(m_app, b);
    b->click();
    EXPECT_FALSE(b->isEnabled());
    EXPECT_EQ(b->text(), u"  Scanning...  "_s);
    // ASSERT ends the test if the button never comes back or last_line never appears, so idle_text
    // is only compared once the job has ended.
    ASSERT_TRUE(
        wait_until([&] { return b->isEnabled() && log_lines(*m_app).contains(last_line); }));
    EXPECT_EQ(b->text(), idle_text);
}

void ScanJobFixture::run_job_without_bridge(const char* button, const QString& idle_text,
                                            const QString& error_start) {
    // With the bridge program gone, the job fails when it tries to start it.
    QFile::remove(fake().program());
    m_app = make_app(offline_settings(), folders());
    QPushButton* b = find_widget<QPushButton>(*m_app, QString::fromLatin1(button));
    RestoreWatch restore(m_app, b);
    b->click();
    const QString error_line = wait_for_line_starting(*m_app, error_start);
    ASSERT_FALSE(error_line.isEmpty());
    // The error line must go on past error_start, carrying the platform's description, not the
    // prefix alone.
    EXPECT_GT(error_line.size(), error_start.size());
    EXPECT_TRUE(b->isEnabled());
    EXPECT_EQ(b->text(), idle_text);
    ASSERT_TRUE(restore.restored());
    // The log as it stood when the button was re-enabled must not yet hold the error line.
    EXPECT_FALSE(restore.log_at_restore().contains(error_line));
}

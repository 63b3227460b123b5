// An application that times every event the UI thread handles at the outermost level: one step
// of the event loop each, for benchmarks that report how long the UI is busy.
#pragma once

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>

class TimedApplication : public QApplication {
  public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override {
        if (m_depth++ > 0) {
            const bool r = QApplication::notify(receiver, event);
            --m_depth;
            return r;
        }
        const bool hand_off = event->type() == QEvent::MetaCall;
        QElapsedTimer timer;
        timer.start();
        const bool r = QApplication::notify(receiver, event);
        const qint64 took = timer.nsecsElapsed();
        m_longest_ns = std::max(m_longest_ns, took);
        if (hand_off) m_longest_hand_off_ns = std::max(m_longest_hand_off_ns, took);
        m_busy_ns += took;
        ++m_steps;
        --m_depth;
        return r;
    }

    void reset() { m_longest_ns = m_longest_hand_off_ns = m_busy_ns = m_steps = 0; }

    qint64 m_longest_ns = 0;           // any step, since the last reset
    qint64 m_longest_hand_off_ns = 0;  // queued calls only, since the last reset
    qint64 m_busy_ns = 0;              // all steps together, since the last reset
    qint64 m_steps = 0;                // steps, since the last reset

  private:
    int m_depth = 0;
};

inline TimedApplication* timed_app() {
    return static_cast<TimedApplication*>(QCoreApplication::instance());
}

// The phone detection: a poll loop of the device listing on its own worker, reported as signals.
#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <chrono>

#include "bridge/bridge.h"
#include "phone/link_rules.h"
#include "platform/log_sink.h"

// Lives on the UI thread and is never destroyed while its workers run (the process ends first).
// Every signal is emitted on the UI thread, in the order the loop found the changes.
class Detection : public QObject {
    Q_OBJECT

  public:
    Detection(bridge::Bridge bridge, std::chrono::milliseconds poll_interval, LogSink log,
              QObject* parent = nullptr);

    // Starts the poll loop on a new worker. Any thread.
    void start();
    // The loop ends before its next poll; the poll under way may still finish. Any thread.
    void stop();
    bool running() const { return m_running; }

  signals:
    // A phone has been allowed; the device-line worker starts right after.
    void connected();
    // A phone waits for its user to allow this computer; reported on every poll until then.
    void unauthorized();
    // The shown phone is gone.
    void disconnected();
    // The line read for the connected phone.
    void device_line(const QString& info);

  private:
    void poll_loop();
    // The device-line worker's body: three property reads, then the line; a failed read throws.
    void read_device_line();
    // Emits the signal of `report` on the UI thread, after every hand-off posted before it.
    void post_report(LinkState report);

    const bridge::Bridge m_bridge;
    const std::chrono::milliseconds m_poll_interval;
    const LogSink m_log;
    // Polled by the loop before each poll; cleared by stop().
    std::atomic<bool> m_running{false};
    // The one remembered link state; touched by the loop's thread only.
    bool m_device_connected = false;
};

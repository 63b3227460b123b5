#include "phone/detection.h"

#include <thread>

#include "bridge/parsers.h"
#include "phone/device_line.h"
#include "platform/ui_post.h"
#include "platform/worker.h"

using namespace Qt::Literals::StringLiterals;

namespace {
const QString DEVICE_LINE = u"Device: "_s;
const QString READ_INFO_FAILED = u"[ERROR] Could not read device info: "_s;
const QString DETECTION_STOPPED = u"[ERROR] Phone detection stopped: "_s;
}  // namespace

Detection::Detection(bridge::Bridge bridge, std::chrono::milliseconds poll_interval, LogSink log,
                     QObject* parent)
    : QObject(parent),
      m_bridge(std::move(bridge)),
      m_poll_interval(poll_interval),
      m_log(std::move(log)) {}

void Detection::start() {
    m_running = true;
    start_worker([this] { poll_loop(); },
                 [this](const QString& what) {
                     m_running = false;
                     m_log(DETECTION_STOPPED + what);
                 });
}

void Detection::stop() {
    m_running = false;
}

void Detection::post_report(LinkState report) {
    post_to_ui(this, [this, report] {
        switch (report) {
            case LinkState::connected:
                emit connected();
                // The device line is read after the window has shown the phone and logged it.
                start_worker([this] { read_device_line(); },
                             [this](const QString& what) { m_log(READ_INFO_FAILED + what); });
                break;
            case LinkState::unauthorized:
                emit unauthorized();
                break;
            case LinkState::disconnected:
                emit disconnected();
                break;
        }
    });
}

void Detection::poll_loop() {
    while (m_running) {
        try {
            const bridge::RunResult result = m_bridge.devices();
            const std::optional<LinkState> report =
                link_report(bridge::parse_device_listing(result.out), m_device_connected);
            if (report) {
                // Changed before the hand-off, so the next poll sees it even if the UI lags.
                m_device_connected = connected_after(*report, m_device_connected);
                post_report(*report);
            }
        } catch (...) {
            // A failed poll changes nothing and says nothing; the next one follows the pause.
        }
        std::this_thread::sleep_for(m_poll_interval);
    }
}

void Detection::read_device_line() {
    // A failed read ends here; the worker's guard logs it.
    const QString info = read_device_info(m_bridge);
    // The label's change is handed over before the log line, so it shows first.
    post_to_ui(this, [this, info] { emit device_line(info); });
    m_log(DEVICE_LINE + info);
}

#include "gui/scan_jobs.h"

#include <QPushButton>

#include "apps/bloatware.h"
#include "apps/smart_scan.h"
#include "gui/device_panel.h"
#include "platform/ui_post.h"
#include "platform/worker.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString SCANNING_BUTTON_TEXT = u"  Scanning...  "_s;
const QString SMART_SCAN_START = u"\n[SMART SCAN] Analyzing apps for threats..."_s;
const QString BLOATWARE_START = u"\n[BLOATWARE] Scanning pre-installed apps..."_s;
const QString SMART_SCAN_STOPPED = u"[ERROR] The smart scan stopped: "_s;
const QString BLOATWARE_STOPPED = u"[ERROR] The bloatware scan stopped: "_s;

// A restore for a job to call from its worker: the button comes back on the UI thread.
std::function<void()> restore_later(QPushButton* button, const QString& idle_text) {
    return [button, idle_text] {
        post_to_ui(button, [button, idle_text] {
            button->setEnabled(true);
            button->setText(idle_text);
        });
    };
}

// Shows `button` busy, logs `start_line` and runs `job` on a worker. The job is handed the restore
// to call once its button may come back; its results, when there are any, go to `show_results`.
template <typename Results, typename Job>
void start_scan(QPushButton* button, const QString& idle_text, const QString& start_line,
                const QString& stopped_line, const LogSink& log, Job job,
                std::function<void(const Results&)> show_results) {
    button->setEnabled(false);
    button->setText(SCANNING_BUTTON_TEXT);
    log(start_line);
    const std::function<void()> restore = restore_later(button, idle_text);
    start_worker(
        [button, restore, job = std::move(job), show_results = std::move(show_results)] {
            const Results results = job(restore);
            // Queued after the restore, so the window opens with its button already back.
            if (!results.isEmpty())
                post_to_ui(button, [show_results, results] { show_results(results); });
        },
        // The guard's report for a job that died: the button comes back, then one line says why.
        [restore, log, stopped_line](const QString& what) {
            restore();
            log(stopped_line + what);
        });
}

}  // namespace

void start_smart_scan(QPushButton* button, const bridge::Bridge& bridge,
                      const std::optional<QString>& data_dir, const LogSink& log,
                      SmartResultsStep show_results) {
    start_scan<QList<ScanResult>>(
        button, SCAN_BUTTON_TEXT, SMART_SCAN_START, SMART_SCAN_STOPPED, log,
        [bridge, data_dir, log](const std::function<void()>& restore) {
            return run_smart_scan(bridge, log, data_dir, restore);
        },
        std::move(show_results));
}

void start_bloatware_finder(QPushButton* button, const bridge::Bridge& bridge, const LogSink& log,
                            BloatwareResultsStep show_results) {
    start_scan<QList<BloatwareEntry>>(
        button, BLOATWARE_BUTTON_TEXT, BLOATWARE_START, BLOATWARE_STOPPED, log,
        [bridge, log](const std::function<void()>& restore) {
            return find_bloatware_on_phone(bridge, log, restore);
        },
        std::move(show_results));
}

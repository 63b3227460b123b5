#include "gui/scan_jobs.h"

#include <QPushButton>

#include "apps/bloatware.h"
#include "apps/smart_scan.h"
#include "gui/device_panel.h"
#include "platform/platform.h"
#include "platform/ui_post.h"
#include "platform/worker.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString SCANNING_BUTTON_TEXT = u"  Scanning...  "_s;
const QString SMART_SCAN_START = u"\n[SMART SCAN] Analyzing apps for threats..."_s;
const QString BLOATWARE_START = u"\n[BLOATWARE] Scanning pre-installed apps..."_s;
const QString SMART_SCAN_STOPPED = u"[ERROR] The smart scan stopped: "_s;
const QString BLOATWARE_STOPPED = u"[ERROR] The bloatware scan stopped: "_s;

void show_busy(QPushButton* button) {
    button->setEnabled(false);
    button->setText(SCANNING_BUTTON_TEXT);
}

// A restore for a job to call from its worker: the button comes back on the UI thread.
std::function<void()> restore_later(QPushButton* button, const QString& idle_text) {
    return [button, idle_text] {
        post_to_ui(button, [button, idle_text] {
            button->setEnabled(true);
            button->setText(idle_text);
        });
    };
}

// The worker guard's report for a job that died: the button comes back, then one line says why.
WorkerError job_stopped(std::function<void()> restore, LogSink log, QString line) {
    return [restore = std::move(restore), log = std::move(log),
            line = std::move(line)](const QString& what) {
        restore();
        log(line + what);
    };
}

}  // namespace

void start_smart_scan(QPushButton* button, const bridge::Bridge& bridge, const LogSink& log,
                      SmartResultsStep show_results) {
    show_busy(button);
    log(SMART_SCAN_START);
    const std::function<void()> restore = restore_later(button, SCAN_BUTTON_TEXT);
    start_worker(
        [button, bridge, log, restore, show_results = std::move(show_results)] {
            const QList<ScanResult> results =
                run_smart_scan(bridge, log, platform::user_data_dir(), restore);
            // Queued after the restore, so the window opens with its button already back.
            if (!results.isEmpty())
                post_to_ui(button, [show_results, results] { show_results(results); });
        },
        job_stopped(restore, log, SMART_SCAN_STOPPED));
}

void start_bloatware_finder(QPushButton* button, const bridge::Bridge& bridge, const LogSink& log,
                            BloatwareResultsStep show_results) {
    show_busy(button);
    log(BLOATWARE_START);
    const std::function<void()> restore = restore_later(button, BLOATWARE_BUTTON_TEXT);
    start_worker(
        [button, bridge, log, restore, show_results = std::move(show_results)] {
            const QList<BloatwareEntry> found = find_bloatware_on_phone(bridge, log, restore);
            if (!found.isEmpty())
                post_to_ui(button, [show_results, found] { show_results(found); });
        },
        job_stopped(restore, log, BLOATWARE_STOPPED));
}

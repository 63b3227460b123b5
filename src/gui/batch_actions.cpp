#include "gui/batch_actions.h"

#include <QWidget>

#include <functional>

#include "apps/autostart_block.h"
#include "apps/uninstall_batch.h"
#include "platform/worker.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString NOTHING_TICKED = u"No apps selected."_s;
const QString REMOVING_COUNT = u"\nRemoving %1 app(s)..."_s;
const QString DISABLING_COUNT = u"\nDisabling auto-start for %1 app(s)..."_s;
// What a batch's guard logs when an error it did not expect ends it part-way.
const QString UNINSTALL_STOPPED = u"[ERROR] The uninstall batch stopped: "_s;
const QString BLOCKING_STOPPED = u"[ERROR] The auto-start blocking batch stopped: "_s;

void close_window(QWidget* window) {
    if (!window) return;
    window->close();
    // Destroyed also when the window was not made to delete itself on close.
    window->deleteLater();
}

// Closes the window, then logs the count line before the batch starts, so that line comes before
// every line of the batch (the log keeps call order). The names are copied first: they may belong
// to the window.
void start_batch(QWidget* window, const QStringList& ticked, const QString& count_line,
                 const QString& stopped_line, const LogSink& log,
                 std::function<void(const QStringList& packages)> batch) {
    const QStringList packages = ticked;
    if (packages.isEmpty()) {
        log(NOTHING_TICKED);
        close_window(window);
        return;
    }
    close_window(window);
    log(count_line.arg(packages.size()));
    start_worker([packages, batch = std::move(batch)] { batch(packages); },
                 [log, stopped_line](const QString& what) { log(stopped_line + what); });
}

}  // namespace

void uninstall_ticked(QWidget* window, const QStringList& ticked, const bridge::Bridge& bridge,
                      const LogSink& log) {
    start_batch(
        window, ticked, REMOVING_COUNT, UNINSTALL_STOPPED, log,
        [bridge, log](const QStringList& packages) { run_uninstall_batch(bridge, packages, log); });
}

void block_autostart_of_ticked(QWidget* window, const QStringList& ticked,
                               const bridge::Bridge& bridge, const std::optional<QString>& data_dir,
                               const LogSink& log) {
    start_batch(window, ticked, DISABLING_COUNT, BLOCKING_STOPPED, log,
                [bridge, data_dir, log](const QStringList& packages) {
                    run_autostart_block(bridge, packages, data_dir, log);
                });
}

// Cost of the activity log: 100,000 lines through log() until the event loop has shown them,
// against a plain QPlainTextEdit fed with appendPlainText as a yardstick. Reports time, resident
// memory per line and the longest single step (of the event loop for the log, of one append and
// scroll for the yardstick). Run offscreen: QT_QPA_PLATFORM=offscreen build/bench/log_bench
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <fstream>

#include "gui/main_window.h"
#include "gui/theme.h"
#include "platform/folders.h"
#include "timed_application.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int LINES = 100000;

// Reads the second field of /proc/self/statm (resident pages) and multiplies it by the page size.
// If the file cannot be read, both fields stay 0 and the result is 0.
long resident_bytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

QString line_text(int i) {
    return u"  [OK] com.example.package%1"_s.arg(i);
}

// Each iteration builds a new window while the clock is paused. The timed part is only the LINES
// calls to log() and the single event-loop pass that follows them.
void BM_ActivityLog(benchmark::State& state, const Folders& folders) {
    for (auto _ : state) {
        state.PauseTiming();
        Settings settings;
        settings.base_url = u"https://127.0.0.1:9/bin/"_s;
        auto* app = new FonwickToolApp(settings, folders);
        // Lets the window's setup run before memory is sampled, so none of it counts against the
        // lines.
        QCoreApplication::processEvents();
        const long before = resident_bytes();
        // Clears the timed application's counters, so the longest step and the step count cover
        // only the logging below.
        timed_app()->reset();
        state.ResumeTiming();
        for (int i = 0; i < LINES; ++i) app->log(line_text(i));
        QCoreApplication::processEvents();
        state.PauseTiming();
        // Growth of the resident size spread over the lines: 12 MB of growth gives 120 bytes per
        // line. It can be negative if memory was returned in between.
        state.counters["bytes_per_line"] = double(resident_bytes() - before) / LINES;
        state.counters["longest_step_ms"] = timed_app()->m_longest_ns / 1e6;
        state.counters["steps"] = double(timed_app()->m_steps);
        // Torn down while paused, so deleting 100,000 lines is not timed.
        delete app;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * LINES);
}

void BM_PlainTextEditYardstick(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto* box = new QPlainTextEdit;
        // A visible box of a fixed size, so each append lays out and scrolls as it would on
        // screen.
        box->resize(740, 300);
        box->show();
        QCoreApplication::processEvents();
        const long before = resident_bytes();
        qint64 longest_ns = 0;
        QElapsedTimer line;
        state.ResumeTiming();
        for (int i = 0; i < LINES; ++i) {
            // Restarted for each line, so longest_ns holds the slowest single append and scroll.
            line.start();
            box->appendPlainText(line_text(i));
            box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());
            longest_ns = std::max(longest_ns, line.nsecsElapsed());
        }
        QCoreApplication::processEvents();
        state.PauseTiming();
        state.counters["bytes_per_line"] = double(resident_bytes() - before) / LINES;
        state.counters["longest_line_ms"] = longest_ns / 1e6;
        delete box;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * LINES);
}

}  // namespace

int main(int argc, char** argv) {
    // Must be set before the application object exists, because the platform is chosen when it is
    // constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir folder;
    const Folders folders{folder.path(), folder.filePath(u"user"_s)};
    auto* app = new TimedApplication(argc, argv);
    apply_theme(*app);
    // Registered by hand because `folders` is passed as an extra argument, which the BENCHMARK
    // macro cannot do. `folders` lives in main until the runs have finished.
    benchmark::RegisterBenchmark("BM_ActivityLog", BM_ActivityLog, folders)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("BM_PlainTextEditYardstick", BM_PlainTextEditYardstick)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

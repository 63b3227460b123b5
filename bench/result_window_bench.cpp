// Building and showing a smart scan result window of many rows, beside bare widgets for the
// same rows; its memory per row; how long the UI thread is busy at most while the rows' icons
// arrive; and opening 2,000 and 8,000 rows from a hand-off, as the scan does.
// Run: QT_QPA_PLATFORM=offscreen build/bench/result_window_bench
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <arpa/inet.h>
#include <malloc.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <utility>

#include <benchmark/benchmark.h>

#include "gui/smart_app_list_window.h"
#include "gui/theme.h"
#include "platform/ui_post.h"
#include "timed_application.h"

using namespace Qt::Literals::StringLiterals;

namespace {

QTemporaryDir* folders = nullptr;

QList<ScanResult> results_of(int rows) {
    QList<ScanResult> results;
    for (int i = 0; i < rows; ++i) {
        ScanResult r;
        r.package = u"com.example.app%1"_s.arg(i, 5, 10, QChar(u'0'));
        r.risk = i % 3 == 0   ? RiskLevel::high
                 : i % 3 == 1 ? RiskLevel::suspicious
                              : RiskLevel::safe;
        if (i % 2 == 0)
            r.reasons = {u"Can show popup/overlay ads"_s, u"Starts automatically on boot"_s};
        results << r;
    }
    return results;
}

// default.png lies beside the program, so no window waits for a download; without a data
// folder, no row looks its icon up.
IconConfig no_network() {
    IconConfig config;
    config.app_dir = folders->filePath(u"program"_s);
    config.default_url = u"https://127.0.0.1:9/default.png"_s;
    config.store_url = u"https://127.0.0.1:9"_s;
    return config;
}

void settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// Shows `window` and lets its first layout and paint run; returns it.
template <typename W>
W* shown(W* window) {
    window->show();
    settle();
    return window;
}

// Deletes `window` and lets what follows from that run, outside the timed part.
void discard(benchmark::State& state, QWidget* window) {
    state.PauseTiming();
    delete window;
    settle();
    state.ResumeTiming();
}

// The bare rows' icon: a flat square of the placeholder's color.
QPixmap bare_icon() {
    QPixmap icon(38, 38);
    icon.fill(QColor(0x46, 0x4B, 0x5A));
    return icon;
}

QWidget* bare_window(QWidget* parent, const QList<ScanResult>& results, const QPixmap& icon) {
    auto* window = new QWidget(parent, Qt::Window);
    window->resize(640, 720);
    auto* column = new QVBoxLayout(window);
    column->addWidget(new QLabel(u"heading"_s, window));
    auto* area = new QScrollArea(window);
    area->setWidgetResizable(true);
    auto* content = new QWidget;
    auto* rows = new QVBoxLayout(content);
    for (const ScanResult& r : results) {
        auto* row = new QWidget(content);
        auto* across = new QHBoxLayout(row);
        auto* label = new QLabel(row);
        label->setFixedSize(38, 38);
        label->setPixmap(icon);
        across->addWidget(label);
        auto* info = new QWidget(row);
        auto* down = new QVBoxLayout(info);
        auto* box = new QCheckBox(r.package, info);
        box->setChecked(r.risk == RiskLevel::high);
        down->addWidget(box);
        if (!r.reasons.isEmpty()) down->addWidget(new QLabel(r.reasons.join(u" "), info));
        across->addWidget(info, 1);
        rows->addWidget(row);
    }
    area->setWidget(content);
    column->addWidget(area, 1);
    column->addWidget(new QPushButton(u"button"_s, window));
    return window;
}

QWidget* main_window() {
    static QWidget* w = [] {
        auto* m = new QWidget;
        m->show();
        return m;
    }();
    return w;
}

void BM_SmartWindow(benchmark::State& state) {
    const QList<ScanResult> results = results_of(int(state.range(0)));
    const IconConfig config = no_network();
    for (auto _ : state)
        discard(state, shown(new SmartAppListWindow(main_window(), results, config)));
}
BENCHMARK(BM_SmartWindow)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareWidgets(benchmark::State& state) {
    const QList<ScanResult> results = results_of(int(state.range(0)));
    const QPixmap icon = bare_icon();
    for (auto _ : state) discard(state, shown(bare_window(main_window(), results, icon)));
}
BENCHMARK(BM_BareWidgets)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Bytes of the heap in use: unlike the resident size, it does not hide what a window takes in
// memory the allocator kept from windows before.
double heap_in_use() {
    return double(mallinfo2().uordblks);
}

// One window of `rows` rows: the heap it takes, per row (threads' stacks are not on the heap;
// the look-up threads of the rows have ended by the time this is read, as no row looks up).
void BM_MemoryPerRow(benchmark::State& state) {
    const int rows = int(state.range(0));
    const QList<ScanResult> results = results_of(rows);
    const QPixmap icon = bare_icon();
    double per_row = 0, bare_per_row = 0;
    for (auto _ : state) {
        double before = heap_in_use();
        QWidget* window = shown(new SmartAppListWindow(main_window(), results, no_network()));
        per_row = (heap_in_use() - before) / rows;
        delete window;
        settle();
        before = heap_in_use();
        QWidget* bare = shown(bare_window(main_window(), results, icon));
        bare_per_row = (heap_in_use() - before) / rows;
        delete bare;
        settle();
    }
    state.counters["bytes_per_row"] = per_row;
    state.counters["bare_bytes_per_row"] = bare_per_row;
}
BENCHMARK(BM_MemoryPerRow)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond);

// Every row's icon is in the cache, so all of them are handed to the UI thread. Reports the
// longest hand-off (one step of the event loop each), the longest step of any kind after the
// window's first layout and paint (the repaints the icons cause), and the time until the last
// icon is shown.
void BM_IconsArriving(benchmark::State& state) {
    const int rows = int(state.range(0));
    const QList<ScanResult> results = results_of(rows);
    IconConfig config = no_network();
    config.data_dir = folders->filePath(u"data"_s);
    QDir().mkpath(*config.data_dir + u"/icons"_s);
    QImage icon(48, 48, QImage::Format_RGBA8888);
    icon.fill(QColor(200, 60, 60));
    for (const ScanResult& r : results)
        icon.save(*config.data_dir + "/icons/" + r.package + ".png");
    TimedApplication* app = timed_app();
    double hand_off_ms = 0, after_paint_ms = 0, all_ms = 0;
    for (auto _ : state) {
        QElapsedTimer all;
        all.start();
        app->m_longest_hand_off_ns = 0;
        auto* window = new SmartAppListWindow(main_window(), results, config);
        window->show();
        const QList<QLabel*> labels = window->findChildren<QLabel*>(u"icon_lbl"_s);
        const qint64 placeholder = labels.first()->pixmap().cacheKey();
        QCoreApplication::processEvents();
        app->m_longest_ns = 0;
        while (std::any_of(labels.begin(), labels.end(),
                           [&](QLabel* l) { return l->pixmap().cacheKey() == placeholder; }))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        settle();
        all_ms = all.nsecsElapsed() / 1e6;
        hand_off_ms = app->m_longest_hand_off_ns / 1e6;
        after_paint_ms = app->m_longest_ns / 1e6;
        discard(state, window);
    }
    state.counters["longest_hand_off_ms"] = hand_off_ms;
    state.counters["longest_step_after_paint_ms"] = after_paint_ms;
    state.counters["all_icons_ms"] = all_ms;
}
BENCHMARK(BM_IconsArriving)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Both windows in turn in every iteration, so a busy machine slows both alike: their times and
// their ratio.
void BM_SideBySide(benchmark::State& state) {
    const QList<ScanResult> results = results_of(int(state.range(0)));
    const IconConfig config = no_network();
    const QPixmap icon = bare_icon();
    qint64 window_ns = 0, bare_ns = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        QWidget* bare = shown(bare_window(main_window(), results, icon));
        bare_ns += t.nsecsElapsed();
        discard(state, bare);
        t.start();
        QWidget* window = shown(new SmartAppListWindow(main_window(), results, config));
        window_ns += t.nsecsElapsed();
        discard(state, window);
    }
    const double n = double(state.iterations());
    state.counters["window_ms"] = window_ns / n / 1e6;
    state.counters["bare_ms"] = bare_ns / n / 1e6;
    state.counters["ratio"] = double(window_ns) / double(bare_ns);
}
BENCHMARK(BM_SideBySide)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The process's thread count and the address space it has reserved, from /proc/self/status.
struct ProcessFigures {
    int threads = 0;
    double reserved_mb = 0;
};

ProcessFigures process_figures() {
    ProcessFigures figures;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("Threads:")) figures.threads = std::stoi(line.substr(8));
        if (line.starts_with("VmSize:")) figures.reserved_mb = std::stod(line.substr(7)) / 1024;
    }
    return figures;
}

// Runs the event loop until the process is back to `threads` threads (the rows' look-ups have
// ended) and the UI thread has had nothing to do for half a second.
void run_until_settled(int threads) {
    TimedApplication* app = timed_app();
    QElapsedTimer quiet;
    quiet.start();
    qint64 steps = app->m_steps;
    while (quiet.elapsed() < 500 || process_figures().threads > threads) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (app->m_steps != steps) {
            steps = app->m_steps;
            quiet.restart();
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
}

struct Opening {
    double open_ms = 0;    // from the hand-off's post until the window's first layout and paint
    double busy_ms = 0;    // the UI thread's steps until the look-ups have ended and all is quiet
    ProcessFigures built;  // right after the window was built
};

// Opens a window of `results` as the scan's hand-off does: built and shown inside a queued call
// on the UI thread.
Opening open_from_hand_off(const QList<ScanResult>& results, const IconConfig& config) {
    TimedApplication* app = timed_app();
    const ProcessFigures before = process_figures();
    Opening o;
    QWidget* window = nullptr;
    QElapsedTimer t;
    t.start();
    app->reset();
    post_to_ui(app, [&] {
        window = new SmartAppListWindow(main_window(), results, config);
        window->show();
        o.built = process_figures();
    });
    while (!window) QCoreApplication::processEvents();
    settle();
    o.open_ms = t.nsecsElapsed() / 1e6;
    run_until_settled(before.threads);
    o.busy_ms = app->m_busy_ns / 1e6;
    o.built.threads -= before.threads;
    o.built.reserved_mb -= before.reserved_mb;
    delete window;
    settle();
    return o;
}

// A port of 127.0.0.1 that takes connections and never answers: a store that keeps every
// look-up waiting for its time-out.
int silent_port() {
    static const int port = [] {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            listen(fd, 4096) != 0 ||
            getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            std::abort();
        return int(ntohs(address.sin_port));
    }();
    return port;
}

// 2,000 and then 8,000 rows in every iteration, so their ratio comes from the same run (4 is
// linear). Argument 0: rows look nothing up (no data folder); 1: every row looks its icon up
// in an empty cache and the store is unreachable, so every fetch fails at once; 2: the same,
// but the store never answers, so every look-up waits 10 ms for its time-out.
void BM_OpenFromHandOff(benchmark::State& state) {
    IconConfig config = no_network();
    if (state.range(0) >= 1) config.data_dir = folders->filePath(u"empty data"_s);
    if (state.range(0) == 2) {
        config.store_url = u"https://127.0.0.1:%1"_s.arg(silent_port());
        config.page_timeout = std::chrono::milliseconds(10);
    }
    const QList<ScanResult> small = results_of(2000), large = results_of(8000);
    Opening sum_small, sum_large;
    for (auto _ : state) {
        for (auto [results, sum] : {std::pair{&small, &sum_small}, std::pair{&large, &sum_large}}) {
            const Opening o = open_from_hand_off(*results, config);
            sum->open_ms += o.open_ms;
            sum->busy_ms += o.busy_ms;
            sum->built.threads = std::max(sum->built.threads, o.built.threads);
            sum->built.reserved_mb = std::max(sum->built.reserved_mb, o.built.reserved_mb);
        }
    }
    const double n = double(state.iterations());
    state.counters["open_2000_ms"] = sum_small.open_ms / n;
    state.counters["open_8000_ms"] = sum_large.open_ms / n;
    state.counters["open_ratio"] = sum_large.open_ms / sum_small.open_ms;
    state.counters["busy_2000_ms"] = sum_small.busy_ms / n;
    state.counters["busy_8000_ms"] = sum_large.busy_ms / n;
    state.counters["busy_ratio"] = sum_large.busy_ms / sum_small.busy_ms;
    state.counters["threads_8000"] = sum_large.built.threads;
    state.counters["reserved_mb_8000"] = sum_large.built.reserved_mb;
}
BENCHMARK(BM_OpenFromHandOff)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    TimedApplication app(argc, argv);
    apply_theme(app);
    QTemporaryDir dir;
    folders = &dir;
    QDir().mkpath(dir.filePath(u"program"_s));
    QImage placeholder(48, 48, QImage::Format_RGBA8888);
    placeholder.fill(QColor(0x46, 0x4B, 0x5A));
    placeholder.save(dir.filePath(u"program/default.png"_s));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

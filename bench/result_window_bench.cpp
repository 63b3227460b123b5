// Building and showing a smart scan result window of many rows, beside bare widgets for the
// same rows; its memory per row; and how long the UI thread is busy at most while the rows'
// icons arrive.
// Run: QT_QPA_PLATFORM=offscreen build/bench/result_window_bench
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <malloc.h>
#include <algorithm>

#include <benchmark/benchmark.h>

#include "gui/smart_app_list_window.h"
#include "gui/theme.h"

namespace {

// Times every event the UI thread handles at the outermost level: one step of the event loop.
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
        --m_depth;
        return r;
    }
    qint64 m_longest_ns = 0;           // any event, since last reset
    qint64 m_longest_hand_off_ns = 0;  // queued calls only, since last reset

  private:
    int m_depth = 0;
};

QTemporaryDir* folders = nullptr;

QList<ScanResult> results_of(int rows) {
    QList<ScanResult> results;
    for (int i = 0; i < rows; ++i) {
        ScanResult r;
        r.package = QStringLiteral("com.example.app%1").arg(i, 5, 10, QChar(u'0'));
        r.risk = i % 3 == 0   ? RiskLevel::HIGH
                 : i % 3 == 1 ? RiskLevel::SUSPICIOUS
                              : RiskLevel::SAFE;
        if (i % 2 == 0)
            r.reasons = {QStringLiteral("Can show popup/overlay ads"),
                         QStringLiteral("Starts automatically on boot")};
        results << r;
    }
    return results;
}

// default.png lies beside the program, so no window waits for a download; without a data
// folder, no row looks its icon up.
IconConfig no_network() {
    IconConfig config;
    config.app_dir = folders->filePath(QStringLiteral("program"));
    config.default_url = QStringLiteral("https://127.0.0.1:9/default.png");
    config.store_url = QStringLiteral("https://127.0.0.1:9");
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

// The bare rows' icon: a flat square of the placeholder's colour.
QPixmap bare_icon() {
    QPixmap icon(38, 38);
    icon.fill(QColor(0x46, 0x4B, 0x5A));
    return icon;
}

QWidget* bare_window(QWidget* parent, const QList<ScanResult>& results, const QPixmap& icon) {
    auto* window = new QWidget(parent, Qt::Window);
    window->resize(640, 720);
    auto* column = new QVBoxLayout(window);
    column->addWidget(new QLabel(QStringLiteral("heading"), window));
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
        box->setChecked(r.risk == RiskLevel::HIGH);
        down->addWidget(box);
        if (!r.reasons.isEmpty()) down->addWidget(new QLabel(r.reasons.join(u" "), info));
        across->addWidget(info, 1);
        rows->addWidget(row);
    }
    area->setWidget(content);
    column->addWidget(area, 1);
    column->addWidget(new QPushButton(QStringLiteral("button"), window));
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
// the rows' threads have ended or wait at the semaphore by the time this is read).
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
    config.data_dir = folders->filePath(QStringLiteral("data"));
    QDir().mkpath(*config.data_dir + QStringLiteral("/icons"));
    QImage icon(48, 48, QImage::Format_RGBA8888);
    icon.fill(QColor(200, 60, 60));
    for (const ScanResult& r : results)
        icon.save(*config.data_dir + "/icons/" + r.package + ".png");
    auto* app = static_cast<TimedApplication*>(QCoreApplication::instance());
    double hand_off_ms = 0, after_paint_ms = 0, all_ms = 0;
    for (auto _ : state) {
        QElapsedTimer all;
        all.start();
        app->m_longest_hand_off_ns = 0;
        auto* window = new SmartAppListWindow(main_window(), results, config);
        window->show();
        const QList<QLabel*> labels = window->findChildren<QLabel*>(QStringLiteral("icon_lbl"));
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

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    TimedApplication app(argc, argv);
    apply_theme(app);
    QTemporaryDir dir;
    folders = &dir;
    QDir().mkpath(dir.filePath(QStringLiteral("program")));
    QImage placeholder(48, 48, QImage::Format_RGBA8888);
    placeholder.fill(QColor(0x46, 0x4B, 0x5A));
    placeholder.save(dir.filePath(QStringLiteral("program/default.png")));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Network waits of the icon fetches against the local HTTPS server: how long a placeholder or a
// store page keeps its caller when the server stalls or trickles (with the program's own time
// limits), and 100 icon fetches five at a time, in a run's first result window and in a later
// one, against 20 fetches one after another, the bound five at a time can reach.
// Run: build/bench/https_bench (the stalls alone: --benchmark_filter=Stall, the fetches alone:
// --benchmark_filter=IconFetches)
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <condition_variable>
#include <memory>
#include <mutex>

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include "icons/icon_source.h"
#include "support/fixtures.h"
#include "support/https_server.h"
#include "support/store_pages.h"

using namespace Qt::Literals::StringLiterals;

namespace {

using namespace std::chrono_literals;

const QString DEFAULT_PATH = u"/default.png"_s;
constexpr int ICONS = 100;
constexpr int PERMITS = 5;
const QColor COLOR(30, 120, 200);

// The bundle of roots curl trusts when no CA file is given.
QString system_ca_file() {
    CURL* curl = curl_easy_init();
    char* path = nullptr;
    curl_easy_getinfo(curl, CURLINFO_CAINFO, &path);
    const QString result = QString::fromLocal8Bit(path ? path : "");
    curl_easy_cleanup(curl);
    return result;
}

// A server, a program folder and a per-user folder, with the program's own time limits. The
// CA file holds the system's roots and the test CA, so every new connection reads a store as
// large as the program's.
struct Bench {
    Bench() {
        config.app_dir = root.filePath(u"program"_s);
        QDir().mkpath(config.app_dir);
        config.default_url = server.url(DEFAULT_PATH);
        config.store_url = server.url(QString());
        config.ca_file = root.filePath(u"trust.pem"_s);
        QFile trust(config.ca_file);
        trust.open(QIODevice::WriteOnly);
        trust.write(read_file(system_ca_file()) + read_file(server.ca_file()));
    }
    // A fresh cache, so every fetch asks the store.
    void new_cache(int run) { config.data_dir = root.filePath(u"config%1"_s.arg(run)); }
    void put_default_png() {
        QFile file(QDir(config.app_dir).filePath(u"default.png"_s));
        file.open(QIODevice::WriteOnly);
        file.write(solid_png(30, COLOR));
    }

    HttpsServer server;
    QTemporaryDir root;
    IconConfig config;
};

// Times `wait` once per iteration and reports how long it kept its caller.
template <typename Wait>
void time_waits(benchmark::State& state, Wait wait) {
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(wait());
        state.counters["waited_s"] =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
}

// The result window's wait on the UI thread: half of default.png, then silence.
void BM_StallPlaceholderHalfThenSilence(benchmark::State& state) {
    Bench bench;
    bench.server.route(DEFAULT_PATH, HttpRoute::ok(solid_png(48, COLOR), HttpRoute::Mode::slow));
    time_waits(state, [&] { return make_placeholder(bench.config); });
}

// The same wait when a 210-byte default.png comes at 2 bytes a second.
void BM_StallPlaceholderTrickle(benchmark::State& state) {
    Bench bench;
    QByteArray body = solid_png(8, COLOR);
    body.append(QByteArray(210 - body.size(), '\0'));
    bench.server.route(DEFAULT_PATH, HttpRoute::trickle(body, 2, 1s));
    time_waits(state, [&] { return make_placeholder(bench.config); });
}

// An icon thread's wait for a store page that sends half and goes silent.
void BM_StallStorePageHalfThenSilence(benchmark::State& state) {
    Bench bench;
    bench.put_default_png();
    bench.new_cache(0);
    bench.server.route(store_page_path(u"com.stall"_s),
                       HttpRoute::ok(QByteArray(4096, ' '), HttpRoute::Mode::slow));
    time_waits(state, [&] { return get_app_icon(bench.config, u"com.stall"_s); });
}

// A store that knows ICONS packages: a page naming a 128-pixel picture, each answer after
// `delay`.
void stock_store(Bench& bench, std::chrono::milliseconds delay) {
    bench.put_default_png();
    const QByteArray picture = solid_png(128, COLOR);
    for (int i = 0; i < ICONS; ++i) {
        const QString package = u"com.bench.app%1"_s.arg(i);
        const QString image = u"/img/"_s + package;
        const QByteArray page = meta_page(bench.server.url(image + u"=w240"_s));
        bench.server.route(store_page_path(package),
                           delay.count() ? HttpRoute::delayed(page, delay) : HttpRoute::ok(page));
        bench.server.route(image + u"=s128"_s, delay.count() ? HttpRoute::delayed(picture, delay)
                                                             : HttpRoute::ok(picture));
    }
}

// ICONS rows looked up as a result window does, PERMITS at a time. Returns how many got an
// image.
int open_window(const IconConfig& config) {
    // Shared with the look-ups, which may outlive a broken run's wait.
    struct Tally {
        std::mutex lock;
        std::condition_variable done;
        int delivered = 0;
    };
    auto tally = std::make_shared<Tally>();
    QList<IconRequest> rows;
    for (int i = 0; i < ICONS; ++i) {
        rows.append({u"com.bench.app%1"_s.arg(i), [tally](const QImage&) {
                         const std::lock_guard guard(tally->lock);
                         ++tally->delivered;
                         tally->done.notify_one();
                     }});
    }
    load_icons(config, rows);
    std::unique_lock guard(tally->lock);
    // Every look-up of this store delivers; the wait only bounds a broken run.
    tally->done.wait_for(guard, std::chrono::minutes(2), [&] { return tally->delivered == ICONS; });
    return tally->delivered;
}

// A later window (cold 0): the connections of one before it are open. The first window of a run
// (cold 1): a CA file of a new name, so nothing of an earlier request can be reused.
void BM_IconFetchesFiveAtATime(benchmark::State& state) {
    Bench bench;
    stock_store(bench, std::chrono::milliseconds(state.range(0)));
    const bool cold = state.range(1) != 0;
    const QString trust = bench.config.ca_file;
    int run = 0;
    if (!cold) {
        bench.new_cache(++run);
        open_window(bench.config);
    }
    for (auto _ : state) {
        state.PauseTiming();
        bench.new_cache(++run);
        if (cold) {
            bench.config.ca_file = trust + QString::number(run);
            QFile::copy(trust, bench.config.ca_file);
        }
        state.ResumeTiming();
        if (open_window(bench.config) != ICONS) state.SkipWithError("an icon was not delivered");
    }
}

// ICONS / PERMITS fetches one after another on one thread: what each permit's share of the
// rows costs at best. One fetch before the clock starts opens what can be kept.
void BM_IconFetchesOneAfterAnother(benchmark::State& state) {
    Bench bench;
    stock_store(bench, std::chrono::milliseconds(state.range(0)));
    bench.new_cache(0);
    get_app_icon(bench.config, u"com.bench.app0"_s);
    int run = 0;
    for (auto _ : state) {
        bench.new_cache(++run);
        for (int i = 1; i <= ICONS / PERMITS; ++i) {
            const IconLookup lookup = get_app_icon(bench.config, u"com.bench.app%1"_s.arg(i));
            if (lookup.kind != IconLookup::Kind::icon) state.SkipWithError("a fetch failed");
        }
    }
}

BENCHMARK(BM_StallPlaceholderHalfThenSilence)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_StallPlaceholderTrickle)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_StallStorePageHalfThenSilence)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_IconFetchesFiveAtATime)
    ->ArgsProduct({{0, 100}, {0, 1}})
    ->ArgNames({"delay_ms", "cold"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK(BM_IconFetchesOneAfterAnother)
    ->Arg(0)
    ->Arg(100)
    ->ArgName("delay_ms")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

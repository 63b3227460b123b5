// Cost of finding the icon address on a crafted store page: meta tags that open and never match,
// then one that does. The backtracking engine over the same pattern is the yardstick, on shorter
// pages only: it grows with the square of the length (1 MiB takes it most of a minute).
#include <QRegularExpression>
#include <QString>

#include <benchmark/benchmark.h>

#include "icons/icon_source.h"

using namespace Qt::Literals::StringLiterals;

namespace {

QString crafted_page(qsizetype bytes) {
    const QString unit = uR"(<meta property="og:image" )"_s;
    return unit.repeated(bytes / unit.size()) +
           uR"(><meta property="og:image" content="https://i/end=w1">)"_s;
}

void BM_FindIconAddress(benchmark::State& state) {
    const QString page = crafted_page(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(find_icon_address(page));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FindIconAddress)->Arg(1 << 20)->Arg(8 << 20)->Unit(benchmark::kMillisecond);

void BM_BacktrackingEngine(benchmark::State& state) {
    static const QRegularExpression META(
        uR"re(<meta[^>]+property="og:image"[^>]+content="([^"]+)")re"_s);
    const QString page = crafted_page(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(META.match(page).hasMatch());
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BacktrackingEngine)
    ->RangeMultiplier(4)
    ->Range(16 << 10, 256 << 10)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

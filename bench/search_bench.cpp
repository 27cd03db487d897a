// Nodes per second of the computer's think on the benchmark positions.
#include <benchmark/benchmark.h>

#include "ai/search_record.h"
#include "ai/think.h"
#include "tools/bench_positions.h"

namespace {

using namespace tulka;

// Thinks on one benchmark position at a level below its own, so an iteration stays short.
void BM_Think(benchmark::State& state) {
    const BenchPosition& position = kBenchPositions[static_cast<std::size_t>(state.range(0))];
    const auto level = static_cast<std::uint8_t>(state.range(1));
    std::uint64_t nodes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        setUpBenchPosition(position);
        searchRecord.searchNodes = 0;
        state.ResumeTiming();
        think(level);
        nodes += searchRecord.searchNodes;
    }
    state.SetLabel(position.name);
    state.counters["nodes/s"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_Think)->Args({1, 6})->Args({2, 6})->Unit(benchmark::kMillisecond);

}  // namespace

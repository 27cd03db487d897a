// Speed of the saved-game reader: replaying a long game and scanning text that
// holds no entry.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/board.h"
#include "savegame/scanner.h"
#include "tests/support/shuttle_game.h"

namespace {

using namespace tulka;

void replay(benchmark::State& state, const std::string& file) {
    // The game is set up once, outside the timed loop, so the iterations time the replay alone.
    game = GameState{};
    newGame();
    for (auto _ : state) {
        replaySavedGame(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
        benchmark::DoNotOptimize(game.moveNumber);
    }
    // Reporting bytes makes the two benchmarks comparable although their texts differ in length.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}

void BM_ReplayLongestGame(benchmark::State& state) {
    replay(state, testing::shuttleFile(kMaxGameMoves, "bench"));
}
BENCHMARK(BM_ReplayLongestGame);

// The 47-byte line is repeated until the text reaches 12000 bytes, giving 256 lines or 12032
// bytes.
void BM_ScanTextWithoutEntries(benchmark::State& state) {
    std::string text;
    while (text.size() < 12000) text += "Lorem ipsum dolor sit amet, 12 x 34 -- A1 b2.\r\n";
    replay(state, text);
}
BENCHMARK(BM_ScanTextWithoutEntries);

}  // namespace

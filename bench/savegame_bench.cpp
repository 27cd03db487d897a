// Speed of the saved-game reader: replaying a long game and scanning text that
// holds no entry.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "engine/board.h"
#include "savegame/scanner.h"

namespace {

using namespace tulka;

// Returns a saved game of the given number of moves: O and X each jump one
// piece two cells along an edge and back.
std::string shuttleGame(int moves) {
    static const char* const kCycle[4] = {"A1-A3", "I9-I7", "A3-A1", "I7-I9"};
    std::string text = "; bench\r\n\r\n";
    char entry[16];
    for (int i = 0; i < moves; ++i) {
        std::snprintf(entry, sizeof entry, "%5d %s", i + 1, kCycle[i % 4]);
        text += entry;
        if (i % 2 == 1 || i == moves - 1) text += "\r\n";
    }
    return text;
}

void replay(benchmark::State& state, const std::string& file) {
    game = GameState{};
    newGame();
    for (auto _ : state) {
        replaySavedGame(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
        benchmark::DoNotOptimize(game.moveNumber);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}

void BM_ReplayLongestGame(benchmark::State& state) { replay(state, shuttleGame(kMaxGameMoves)); }
BENCHMARK(BM_ReplayLongestGame);

void BM_ScanTextWithoutEntries(benchmark::State& state) {
    std::string text;
    while (text.size() < 12000) text += "Lorem ipsum dolor sit amet, 12 x 34 -- A1 b2.\r\n";
    replay(state, text);
}
BENCHMARK(BM_ScanTextWithoutEntries);

}  // namespace

// The rules engine's innermost work: make/unmake pairs and the move-tree count.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/board.h"
#include "engine/moves.h"
#include "engine/perft.h"
#include "engine/pieces.h"
#include "engine/trial_move.h"

namespace {

using namespace tulka;

constexpr Square square(const char* name) {
    return static_cast<Square>(22 + 10 * (name[0] - 'A') + (name[1] - '1'));
}

// Sets up a middle game of 11 pieces a side, O to move.
void setUpMiddleGame() {
    game = GameState{};
    newGame();  // A1 E9 I5 for O, A5 E1 I9 for X
    for (const char* name : {"B2", "C3", "C4", "D4", "E5", "F6", "H5", "G5"}) placePiece(kO, square(name));
    for (const char* name : {"B4", "D2", "E4", "F5", "G6", "G8", "D6", "H7"}) placePiece(kX, square(name));
}

// Times making and taking back one move of the middle game, which must capture as given:
// with makeMove/unmakeMove, or as the search's trial move.
void makeUnmakePair(benchmark::State& state, const char* from, const char* to, std::uint8_t flips) {
    setUpMiddleGame();
    const bool trial = state.range(0) != 0;
    const Square fromSquare = from[0] ? square(from) : kNoSquare;
    const Square toSquare = square(to);
    game.currentFrom = fromSquare;
    game.currentTo = toSquare;
    makeMove();
    unmakeMove();
    if (game.currentFlips != flips) {
        state.SkipWithError("the move does not capture what it should");
        return;
    }
    state.SetLabel(trial ? "trial" : "plain");
    for (auto _ : state) {
        game.currentFrom = fromSquare;
        game.currentTo = toSquare;
        if (trial) {
            MaskState saved;
            makeTrialMove<false>(saved);
            unmakeTrialMove(saved);
        } else {
            makeMove();
            unmakeMove();
        }
        benchmark::ClobberMemory();
    }
}

void growCapturingOne(benchmark::State& state) { makeUnmakePair(state, "", "E6", 0b000010); }
void jumpCapturingTwo(benchmark::State& state) { makeUnmakePair(state, "H5", "F4", 0b100010); }
void growCapturingNone(benchmark::State& state) { makeUnmakePair(state, "", "B1", 0); }

// Times perft at the depth from the position the set-up leaves, reporting leaves per second.
void perftFrom(benchmark::State& state, void (*setUp)(), int depth) {
    setUp();
    std::uint64_t leaves = 0;
    for (auto _ : state) {
        leaves = perft(depth);
        benchmark::DoNotOptimize(leaves);
    }
    state.counters["leaves"] = static_cast<double>(leaves);
    state.counters["leaves/s"] =
        benchmark::Counter(static_cast<double>(leaves), benchmark::Counter::kIsIterationInvariantRate);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * leaves));
}

void setUpStart() {
    game = GameState{};
    newGame();
}

void perftFiveFromStart(benchmark::State& state) { perftFrom(state, setUpStart, 5); }
void perftFourFromMiddleGame(benchmark::State& state) { perftFrom(state, setUpMiddleGame, 4); }

BENCHMARK(growCapturingNone)->Arg(0)->Arg(1);
BENCHMARK(growCapturingOne)->Arg(0)->Arg(1);
BENCHMARK(jumpCapturingTwo)->Arg(0)->Arg(1);
BENCHMARK(perftFiveFromStart)->Unit(benchmark::kMillisecond);
BENCHMARK(perftFourFromMiddleGame)->Unit(benchmark::kMillisecond);

}  // namespace

// The computer player: evaluation, alpha-beta search and iterative deepening.
#pragma once

#include "engine/game_state.h"

namespace tulka {

// The two searches a think can run: the game's, and the reference it must agree with,
// whose node counts are the fixtures' and the benchmark's.
enum class SearchKind : std::uint8_t { game, reference };
extern SearchKind thinkSearch;

// What one iteration of the last think found, and the nodes and time up to its end.
struct IterationResult {
    Square from, to;
    Score score;  // for the side to move
    std::uint64_t nodes;
    std::uint64_t micros;
};
extern IterationResult thinkIterations[kMaxSearchPlies];
extern int thinkIterationCount;

// Returns the trial moves of the last think, over all its threads.
std::uint64_t thinkNodes();

// What the thinking line shows: the depth being searched and when the think began.
// An iteration driver sets it through noteIterationStart; the key poll draws from it.
struct ThinkProgress {
    std::uint64_t startMillis = 0;
    std::uint64_t drawnMillis = 0;  // when the line was last drawn, or the think began
    std::uint8_t depth = 0;
};

extern ThinkProgress thinkProgress;

// Records that an iteration searching depth + 1 plies begins; depth 0 also starts the clock.
void noteIterationStart(std::uint8_t depth);

// Returns whether a key is waiting, without taking it: the one place a think polls the
// console, which also keeps the thinking line up to date at a bounded rate.
bool keyWaitingDuringThink();

// Returns the value of the position right after a trial move, for the side that made it.
Score scoreAfterMove(Score alpha, Score beta);

// Returns the value of the best move of sideToMove to remainingDepth plies below, leaving
// the move in currentFrom/currentTo.
Score search(Score alpha, Score beta);

// Chooses the computer's move for sideToMove by deepening the search up to the given
// number of plies; the move is left in currentFrom/currentTo.
void think(std::uint8_t levels);

}  // namespace tulka

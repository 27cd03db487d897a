// The computer player: evaluation, alpha-beta search and iterative deepening within
// the limits its caller sets, reporting each iteration to the caller.
#pragma once

#include <cstdint>

#include "ai/think_limits.h"
#include "engine/game_state.h"

namespace tulka {

// The two searches a think can run: the one the game plays with, and the reference it
// must agree with, whose node counts are the fixtures' and the benchmark's.
enum class SearchKind : std::uint8_t { playing, reference };

// What the last think did: the search it ran, and what each completed iteration found.
// Only the thread that thinks uses it.
struct ThinkState {
    SearchKind search = SearchKind::playing;
    std::uint8_t iterationCount = 0;
    IterationResult iterations[kMaxSearchPlies] = {};
};

extern constinit ThinkState thinkState;

// Returns the value of the position right after a trial move, for the side that made it.
Score scoreAfterMove(Score alpha, Score beta);

// Returns the value of the best move of sideToMove to remainingDepth plies below, leaving
// the move in currentFrom/currentTo.
Score search(Score alpha, Score beta);

// Chooses the computer's move for sideToMove by deepening the search within the limits.
// The move, left in currentFrom/currentTo, is that of the deepest completed iteration:
// a stopped iteration's partial result is dropped. Returns the number of completed
// iterations (0 when the stop test ended the first).
int think(const SearchLimits& limits, ThinkObserver& observer);

// The same within the limits, reporting to no one.
int think(const SearchLimits& limits);

// The same to the given depth, reporting to no one.
int think(std::uint8_t levels, std::uint8_t variant = 0);

}  // namespace tulka

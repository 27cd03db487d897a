// The game's search: the same root as the reference search and exact values below it,
// found with a transposition table, null windows, move ordering and helper threads.
#pragma once

#include <cstdint>

#include "engine/game_state.h"

namespace tulka {

// The most helper threads a think can have beside the thread that runs it.
inline constexpr int kMaxHelpers = 63;

// Sets the number of threads a think uses, 1 and up (default: the cores, at most 4).
void setSearchThreads(int threads);

// Returns the number of threads a think uses.
int searchThreads();

// Returns the number of helper threads started so far; they are parked between thinks.
int startedHelpers();

// Lets no more than this many helper threads be started, as on a system that refuses
// more: for tests.
void limitHelperStarts(int helpers);

// Prepares a think of the position: the root key, and the helper threads, started the
// first time a think wants them; a think goes on with those that could be started.
void beginFastThink();

// Stops the think's helper threads and waits until each is parked.
void endFastThink();

// Returns the value of the root at remainingDepth, trying the stored move of that depth
// first and then the reference order, leaving the move in currentFrom/currentTo and in the
// root's entries of the stored-move and PV tables. Returns at once when a key is waiting.
Score fastRootSearch();

}  // namespace tulka

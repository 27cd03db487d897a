// The game's search: the same root as the reference search and exact values below it,
// found with a transposition table, null windows, move ordering and helper threads.
#pragma once

#include <cstdint>

#include "engine/game_state.h"

namespace tulka {

// Sets the number of threads a think uses, 1 and up (default: the cores, at most 4).
void setSearchThreads(int threads);

// Returns the number of threads a think uses.
int searchThreads();

// Prepares a think of the position: the root key and the helper threads' copy of it.
void beginFastThink();

// Stops and joins the helper threads.
void endFastThink();

// Returns the value of the root at remainingDepth, trying the stored move of that depth
// first and then the reference order, leaving the move in currentFrom/currentTo and in the
// root's entries of the stored-move and PV tables. Returns at once when a key is waiting.
Score fastRootSearch();

}  // namespace tulka

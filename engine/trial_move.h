// Make and unmake for the search's trial moves: the counters are worked out in one
// go from the cell masks when the move is made, and only the board, the masks and the
// counters change; taking the move back restores them from a saved copy. The per-square
// tables (adjacentCount, jumpSourceCount, openNeighbourCount) are not touched, so below
// a trial move they still describe the position before it: read the masks instead.
// Nothing is drawn.
#pragma once

#include <cstdint>

#include "engine/game_state.h"
#include "engine/mask_state.h"

namespace tulka {

// Makes currentFrom/currentTo for sideToMove as makeMove does for the board, the masks,
// the counters and the history slot, keeping what it changes in saved. enclosedCount is
// only worked out WithEnclosed; without it, it keeps the value from before the move.
template <bool WithEnclosed = true>
void makeTrialMove(MaskState& saved);

// Takes back the move in slot moveNumber, given what was saved when it was made: the
// record is then exactly as before the make, apart from currentFrom/currentTo/currentFlips.
void unmakeTrialMove(const MaskState& saved);

}  // namespace tulka

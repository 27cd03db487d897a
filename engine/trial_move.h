// Make and unmake for the search's trial moves: the counters are worked out in one
// go when the move is made and, with the cell masks, put back from a saved copy when
// it is taken back, so the tables are only counted up and down. Nothing is drawn.
#pragma once

#include <cstdint>

#include "engine/game_state.h"

namespace tulka {

struct SavedCounters {
    std::uint8_t pieceCount[2];
    std::uint8_t moveCount[2];
    std::uint8_t enclosedCount[2];
    std::uint64_t pieceMask[2];
    std::uint64_t emptyMask;
    std::uint64_t adjacentMask[2];
};

// Makes currentFrom/currentTo for sideToMove exactly as makeMove does, keeping the
// counters and masks from before the move in saved.
void makeTrialMove(SavedCounters& saved);

// Takes back the move in slot moveNumber exactly as unmakeMove does, given the counters
// saved when it was made.
void unmakeTrialMove(const SavedCounters& saved);

}  // namespace tulka

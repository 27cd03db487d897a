// The masks and counters of a position: all that the searches read of it below the
// root, so all that a trial move has to change and put back.
#pragma once

#include <cstdint>

#include "engine/cell_masks.h"
#include "engine/game_state.h"

namespace tulka {

struct MaskState {
    CellMask pieceMask[2];
    CellMask emptyMask;
    CellMask adjacentMask[2];
    std::uint8_t pieceCount[2];
    std::uint8_t moveCount[2];
    std::uint8_t enclosedCount[2];
};

// Returns the masks and counters of the position on the board.
inline MaskState maskState() {
    const GameState& g = game;
    return {{g.pieceMask[0], g.pieceMask[1]},       g.emptyMask,
            {g.adjacentMask[0], g.adjacentMask[1]}, {g.pieceCount[0], g.pieceCount[1]},
            {g.moveCount[0], g.moveCount[1]},       {g.enclosedCount[0], g.enclosedCount[1]}};
}

// Puts back masks and counters kept with maskState.
inline void setMaskState(const MaskState& in) {
    GameState& g = game;
    for (int side = 0; side < 2; ++side) {
        g.pieceMask[side] = in.pieceMask[side];
        g.adjacentMask[side] = in.adjacentMask[side];
        g.pieceCount[side] = in.pieceCount[side];
        g.moveCount[side] = in.moveCount[side];
        g.enclosedCount[side] = in.enclosedCount[side];
    }
    g.emptyMask = in.emptyMask;
}

}  // namespace tulka

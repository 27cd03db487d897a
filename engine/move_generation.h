// The one move generator, in the order the search tries moves: destinations by
// increasing square, into each the grow before the jumps in ring order.
#pragma once

#include "engine/cell_masks.h"
#include "engine/game_state.h"

namespace tulka {

// Visits every legal move of the side in the position at hand: enter(to) once for each
// destination before its moves, so a caller can share work between them, then
// visit(from, to) for each move into it (from 0 for the grow). A true result of visit
// stops the walk. Returns whether it was stopped. The ring offsets run up to -2 and then
// down from +22, so the sources below the destination come in increasing and those above
// it in decreasing square order. Only destinations next to an own piece or in the ring of
// one are entered.
template <typename Enter, typename Visit>
[[gnu::always_inline]] inline bool forEachMove(Side side, Enter&& enter, Visit&& visit) {
    const GameState& g = game;
    const CellMask ownPieces = g.pieceMask[side];
    for (CellMask targets = moveTargets(side); targets != 0; targets &= targets - 1) {
        const Square to = lowestSquare(targets);
        enter(to);
        if ((g.adjacentMask[side] & kCellBit[to]) != 0 && visit(kNoSquare, to)) return true;
        const CellMask sources = kRingMask[to] & ownPieces;
        const CellMask below = kCellBit[to] - 1;
        for (CellMask m = sources & below; m != 0; m &= m - 1)
            if (visit(lowestSquare(m), to)) return true;
        for (CellMask m = sources & ~below; m != 0; m ^= highestBit(m))
            if (visit(highestSquare(m), to)) return true;
    }
    return false;
}

// Visits every legal move of the side as above, with nothing to do per destination.
template <typename Visit>
[[gnu::always_inline]] inline bool forEachMove(Side side, Visit&& visit) {
    return forEachMove(
        side, [](Square) {}, visit);
}

}  // namespace tulka

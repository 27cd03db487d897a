/*
 * Derives the game's cell masks afresh from board and adjacentCount, which must both be current.
 */
#include "engine/cell_masks.h"

namespace tulka {

void syncCellMasks() {
    GameState& g = game;
    g.emptyMask = 0;
    for (Side side : {kO, kX}) g.pieceMask[side] = g.adjacentMask[side] = 0;
    for (Square square : kCellSquare) {
        const CellMask bit = kCellBit[square];
        if (g.board[square] == kEmpty) g.emptyMask |= bit;
        for (Side side : {kO, kX}) {
            if (g.board[square] == pieceOf(side)) g.pieceMask[side] |= bit;
            // Occupied cells are marked too; moveTargets narrows this with emptyMask.
            if (g.adjacentCount[side][square] != 0) g.adjacentMask[side] |= bit;
        }
    }
}

}  // namespace tulka

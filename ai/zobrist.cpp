/*
 * Builds a position's key from the whole board by XOR, so cell order does not matter and
 * keyAfterMove can update it piece by piece.
 */
#include "ai/zobrist.h"

#include "engine/cell_masks.h"

namespace tulka {

PositionKey positionKey() {
    const GameState& g = game;
    PositionKey key = g.sideToMove == kX ? kXToMoveKey : 0;
    for (Square square : kCellSquare) {
        if (g.board[square] == kOPiece || g.board[square] == kXPiece)
            key ^= kPieceKey[g.board[square] - 1][square];
        if (g.board[square] == kBlocked) key ^= kBlockedKey[square];
    }
    return key;
}

}  // namespace tulka

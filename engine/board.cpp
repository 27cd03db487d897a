/*
 * Defines the per-thread game record and resets its position: the bare board and counters are
 * written directly, then placePiece adds the starting pieces.
 */
#include "engine/board.h"

#include <cstring>

#include "engine/cell_masks.h"
#include "engine/pieces.h"

namespace tulka {

[[gnu::tls_model("local-exec")]] constinit thread_local GameState game;

void newGame() {
    std::memset(game.board, kOffBoard, sizeof game.board);
    std::memset(game.openNeighbourCount, 0, sizeof game.openNeighbourCount);
    std::memset(game.adjacentCount, 0, sizeof game.adjacentCount);
    std::memset(game.jumpSourceCount, 0, sizeof game.jumpSourceCount);
    for (int square = kFirstSquare; square <= kLastSquare; ++square)
        if (isPlayable(square)) game.board[square] = kEmpty;
    game.blockedCount = 0;
    // Off-board neighbours are counted too; their indexes, 11 to 121, stay inside the array.
    for (int square = kFirstSquare; square <= kLastSquare; ++square)
        if (game.board[square] == kEmpty)
            for (int d : kNeighbourOffsets) ++game.openNeighbourCount[square + d];
    for (Side side : {kO, kX}) {
        game.moveCount[side] = 0;
        game.enclosedCount[side] = 0;
        game.pieceCount[side] = 0;
    }
    // The corners alternate: O on A1, E9 and I5, X on A5, E1 and I9.
    placePiece(kO, 22);
    placePiece(kO, 70);
    placePiece(kO, 106);
    placePiece(kX, 26);
    placePiece(kX, 62);
    placePiece(kX, 110);
    // Comes last because the direct board writes above bypass the masks.
    syncCellMasks();
}

}  // namespace tulka

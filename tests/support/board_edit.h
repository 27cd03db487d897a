// The position editor's changes to a cell, for setting up edited positions in
// tests and the fuzzer without the console.
#pragma once

#include <cstdint>

#include "engine/board.h"
#include "engine/game_state.h"
#include "engine/pieces.h"

namespace tulka::board_edit {

// Returns how many moves of the side the empty cell is the destination of.
inline std::uint8_t destinationMoves(Side side, Square square) {
    return static_cast<std::uint8_t>(game.jumpSourceCount[side][square] +
                                     (game.adjacentCount[side][square] != 0 ? 1 : 0));
}

// Blocks an empty cell: it stops being a destination of either side's moves.
inline void blockCell(Square square) {
    for (Side side : {kO, kX})
        game.moveCount[side] = static_cast<std::uint8_t>(game.moveCount[side] - destinationMoves(side, square));
    game.board[square] = kBlocked;
    ++game.blockedCount;
}

// Unblocks a blocked cell: it is a destination again.
inline void unblockCell(Square square) {
    for (Side side : {kO, kX})
        game.moveCount[side] = static_cast<std::uint8_t>(game.moveCount[side] + destinationMoves(side, square));
    game.board[square] = kEmpty;
    --game.blockedCount;
}

// Ins on a cell of the hexagon: flips a piece, or puts an O piece on an empty
// or blocked cell; the recorded line is cut as the editor cuts it.
inline void insertAt(Square square) {
    if (!isPlayable(square)) return;
    const CellValue v = game.board[square];
    if (v == kOPiece || v == kXPiece) {
        flipPiece(static_cast<Side>(v == kOPiece ? kX : kO), square);
    } else {
        if (v == kBlocked) unblockCell(square);
        placePiece(kO, square);
    }
    game.historyTo[game.moveNumber] = 0;
}

// Del on a cell of the hexagon: removes a piece, unblocks a blocked cell,
// blocks an empty one; the recorded line is cut.
inline void deleteAt(Square square) {
    if (!isPlayable(square)) return;
    const CellValue v = game.board[square];
    if (v == kOPiece || v == kXPiece)
        removePiece(static_cast<Side>(v - 1), square);
    else if (v == kBlocked)
        unblockCell(square);
    else
        blockCell(square);
    game.historyTo[game.moveNumber] = 0;
}

}  // namespace tulka::board_edit

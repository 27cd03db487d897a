#include "ui/editor.h"

#include "engine/board.h"
#include "engine/pieces.h"
#include "ui/display.h"

namespace tulka {

namespace {

// Returns how many moves of the side land on the empty cell: one grow and one jump per
// piece in its second ring.
std::uint8_t movesOnto(Side side, Square square) {
    return static_cast<std::uint8_t>(game.jumpSourceCount[side][square] +
                                     (game.adjacentCount[side][square] != 0 ? 1 : 0));
}

// Blocks an empty cell, which stops being a destination of either side.
void blockCell(Square square) {
    for (Side side : {kO, kX}) game.moveCount[side] -= movesOnto(side, square);
    game.board[square] = kBlocked;
    ++game.blockedCount;
}

// Opens a blocked cell again as a destination of both sides.
void unblockCell(Square square) {
    for (Side side : {kO, kX}) game.moveCount[side] += movesOnto(side, square);
    game.board[square] = kEmpty;
    --game.blockedCount;
}

// Returns whether the cell value is a piece of either side.
bool holdsPiece(CellValue value) { return value == kOPiece || value == kXPiece; }

// Redraws the edited cell, the located one, and ends the recorded line there.
void finishEdit(Square square) {
    drawCell(game.board[square]);
    game.historyTo[game.moveNumber] = 0;
}

}  // namespace

void insertAtCursor() {
    const Square s = game.cursorSquare;
    const CellValue value = game.board[s];
    if (holdsPiece(value)) {
        flipPiece(value == kOPiece ? kX : kO, s);
    } else {
        if (value == kBlocked) unblockCell(s);
        placePiece(kO, s);
    }
    finishEdit(s);
}

void deleteAtCursor() {
    const Square s = game.cursorSquare;
    const CellValue value = game.board[s];
    if (holdsPiece(value))
        removePiece(value == kOPiece ? kO : kX, s);
    else if (value == kBlocked)
        unblockCell(s);
    else
        blockCell(s);
    finishEdit(s);
}

}  // namespace tulka

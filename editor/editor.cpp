#include "editor/editor.h"

#include "engine/blocking.h"
#include "engine/moves.h"
#include "engine/pieces.h"

namespace tulka {

namespace {

// Returns whether the cell value is a piece of either side.
bool holdsPiece(CellValue value) { return value == kOPiece || value == kXPiece; }

// Redraws the edited cell and ends the recorded line there.
void finishEdit(Square square) {
    redrawCell(square);
    endRecordedLine();
}

}  // namespace

void insertAt(Square square) {
    const CellValue value = game.board[square];
    if (holdsPiece(value)) {
        flipPiece(value == kOPiece ? kX : kO, square);
    } else {
        if (value == kBlocked) unblockCell(square);
        placePiece(kO, square);
    }
    finishEdit(square);
}

void deleteAt(Square square) {
    const CellValue value = game.board[square];
    if (holdsPiece(value))
        removePiece(value == kOPiece ? kO : kX, square);
    else if (value == kBlocked)
        unblockCell(square);
    else
        blockCell(square);
    finishEdit(square);
}

}  // namespace tulka

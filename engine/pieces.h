// The three piece operations, which keep every table and counter exact.
#pragma once

#include "engine/game_state.h"

namespace tulka {

// Puts a piece of the side on an empty cell.
void placePiece(Side side, Square square);

// Takes the side's piece off the cell.
void removePiece(Side side, Square square);

// Turns the other side's piece on the cell into a piece of newSide.
void flipPiece(Side newSide, Square square);

// Redraws the square's cell on the screen. The piece operations call it while
// displayUpdates is set; the display defines it, so the engine needs nothing above it.
void redrawCell(Square square);

}  // namespace tulka

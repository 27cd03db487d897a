// The position editor, open while no move has been made.
#pragma once

#include "engine/game_state.h"

namespace tulka {

// Turns the cell's piece to the other side, or puts an O piece on an empty or blocked cell.
void insertAt(Square square);

// Empties the cell of its piece, or switches an empty cell between blocked and open.
void deleteAt(Square square);

}  // namespace tulka

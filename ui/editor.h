// The position editor, open while no move has been made.
#pragma once

namespace tulka {

// Turns the cursor's piece to the other side, or puts an O piece on an empty or blocked cell.
void insertAtCursor();

// Empties the cursor's cell of a piece, or switches an empty cell between blocked and open.
void deleteAtCursor();

}  // namespace tulka

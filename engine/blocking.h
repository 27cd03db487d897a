// Blocking and unblocking an empty cell, which keep moveCount exact without the piece operations.
#pragma once

#include "engine/game_state.h"

namespace tulka {

// Makes an empty cell blocked: it stops being a grow or jump destination of either side.
void blockCell(Square square);

// Makes a blocked cell empty again, a destination of both sides' moves.
void unblockCell(Square square);

}  // namespace tulka

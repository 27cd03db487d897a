// The nodes of the game's search above the last two plies: each probes and stores the
// transposition table and orders its moves.
#pragma once

#include "ai/search_state.h"
#include "ai/zobrist.h"

namespace tulka::fast {

// Returns the value of the position for the side to move at depth d (fail-soft: at most
// alpha when no move beats alpha, at least beta after a cut-off, otherwise exact).
int searchNode(int d, int alpha, int beta, PositionKey key, int ply);

// Returns the value, for the side that made it, of the move just made at a node of depth d;
// childKey is the key of the position it left.
int valueAfterMove(int d, int alpha, int beta, PositionKey childKey, int ply);

}  // namespace tulka::fast

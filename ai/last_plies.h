// The last two plies of the game's search: the last ply counts its moves without making
// them, and the ply above it settles many of its moves from bounds before making any.
#pragma once

namespace tulka::fast {

// Returns the value of a node at the last ply for the side to move (fail-soft), without
// and with the enclosed pieces in the score.
int lastPlyNodeWithoutEnclosed(int alpha, int beta, int ply);
int lastPlyNodeWithEnclosed(int alpha, int beta, int ply);

// Returns the value of a node one ply above the last (fail-soft), without and with the
// enclosed pieces in the score.
int depthOneNodeWithoutEnclosed(int alpha, int beta, int ply);
int depthOneNodeWithEnclosed(int alpha, int beta, int ply);

}  // namespace tulka::fast

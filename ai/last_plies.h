// The last two plies of the game's search: the last ply counts its moves without making
// them, and the ply above it settles many of its moves from bounds before making any.
#pragma once

#include "ai/search_state.h"

namespace tulka::fast {

// Returns the value of a node at the last ply for the side to move (fail-soft), without
// and with the enclosed pieces in the score.
int lastPlyNodeWithoutEnclosed(int alpha, int beta, int ply);
int lastPlyNodeWithEnclosed(int alpha, int beta, int ply);

// Returns the value of a node one ply above the last (fail-soft), without and with the
// enclosed pieces in the score.
int oneAboveLastNodeWithoutEnclosed(int alpha, int beta, int ply);
int oneAboveLastNodeWithEnclosed(int alpha, int beta, int ply);

// What the bounds two plies above the last keep of their node, worked out when first needed.
struct TwoAboveLast {
    CellMask otherMobile = 0;  // the other side's pieces with room to move
    bool mobileReady = false;
    CellMask openCount[3] = {};  // the open neighbours of every cell, in bit planes
    bool openReady = false;
    CellMask ownCount[3] = {};    // the mover's pieces around every cell, in bit planes
    CellMask otherCount[3] = {};  // the other side's pieces around every cell, in bit planes
    bool countsReady = false;
};

// Returns the most, for the side to move, its move can score at a node two plies above the
// last, bounded without making it: the other side's reply with the most flips, then the
// most a last move can gain; kInfinity where that cannot reach the limit or where no reply
// bounds it or a won or finished game may score more.
int ceilingTwoAboveLast(Move move, int limit, TwoAboveLast& node);

}  // namespace tulka::fast

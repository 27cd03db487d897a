// Move ordering of the game's search: the table's move and the history of the moves that
// cut off; the last two plies also try the killers of their ply first.
#pragma once

#include "ai/search_state.h"
#include "engine/board.h"
#include "engine/moves.h"

namespace tulka::fast {

struct OrderedMove {
    Move move;
    std::uint32_t rank;
};

// The history slot of a grow; a jump's is the ring index of its source.
inline constexpr std::uint8_t kGrowIndex = 12;
// Ring offsets run from -kRingReach to kRingReach.
inline constexpr int kRingReach = 22;

// Returns the index of the ring offset from the destination to the source, kGrowIndex for a grow.
constexpr std::array<std::uint8_t, 2 * kRingReach + 1> kRingIndex = [] {
    std::array<std::uint8_t, 2 * kRingReach + 1> index{};
    index.fill(kGrowIndex);
    for (int i = 0; i < 12; ++i) index[kRingReach - kRingOffsets[i]] = static_cast<std::uint8_t>(i);
    return index;
}();

// Returns the history of the side's move: the cut-offs it caused, weighted by depth.
inline std::uint32_t& historyOf(Side s, Move m) {
    return self.history[s][m.to][m.from == kNoSquare ? kGrowIndex : kRingIndex[kRingReach + m.from - m.to]];
}

// Raises the history of the move that caused a cut-off at a node of depth d.
inline void noteTableCutoff(Move move, int d) {
    historyOf(game.sideToMove, move) += static_cast<std::uint32_t>(d * d);
}

// Keeps the move that caused a cut-off one ply above the last as the ply's first killer
// and raises its history.
inline void noteCutoff(Move move, int ply) {
    if (!(move == self.killer[ply][0])) {
        self.killer[ply][1] = self.killer[ply][0];
        self.killer[ply][0] = move;
    }
    noteTableCutoff(move, 1);
}

// Fills the list with the node's moves and returns their number, ranked for the order they
// are tried in: the table's move, then by flips, most first, and by history.
int orderMoves(OrderedMove* list, Move tableMove);

// Returns whether a is tried before b.
inline bool ranksHigher(const OrderedMove& a, const OrderedMove& b) { return a.rank > b.rank; }

}  // namespace tulka::fast

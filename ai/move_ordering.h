// Move ordering of the game's search: the table's move and the history of the moves that
// cut off; the last two plies also try the killers of their ply first.
#pragma once

#include "ai/cell_counts.h"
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

// The empty cells, and the other side's pieces around every cell counted in three bit
// planes: around an empty cell, the flips of a move into it.
struct FlipPlanes {
    CellMask empty, ones, twos, fours;
};

// The most pieces a move flips.
inline constexpr int kMostFlips = 6;

// Returns the empty cells and the flips of a move of the side to move into each: the other
// side's pieces around every cell, counted a direction at a time.
[[gnu::always_inline]] inline FlipPlanes flipPlanes() {
    const GameState& g = game;
    CellMask count[3] = {};
    countAround(count, g.pieceMask[g.sideToMove ^ 1]);
    return {g.emptyMask, count[0], count[1], count[2]};
}

// Returns the empty cells where a move flips exactly k pieces.
inline CellMask cellsFlipping(const FlipPlanes& p, int k) {
    return p.empty & (k & 1 ? p.ones : ~p.ones) & (k & 2 ? p.twos : ~p.twos) & (k & 4 ? p.fours : ~p.fours);
}

// Returns the move that orderMoves ranks highest, the tried move aside: the most flips, a
// grow before the jumps, then the most history, the first generated on a tie; the
// no-move {kNoSquare, kNoSquare} when there is none.
Move highestRankedMove(const FlipPlanes& planes, Move tried);

// Returns whether a is tried before b.
inline bool ranksHigher(const OrderedMove& a, const OrderedMove& b) { return a.rank > b.rank; }

// The first moves usually decide a node: they are picked one by one; the rest, once reached,
// are sorted by rank, which three plies and more above the last needs fewer nodes than
// taking them as generated.
inline constexpr int kPickedMoves = 3;

// Puts the move to try i-th in place i of the ranked list: the best of the rest while the
// first moves are picked, and the rest sorted once the picks are done.
inline void placeNextMove(OrderedMove* list, int i, int count) {
    if (i < kPickedMoves)
        std::swap(list[i], *std::min_element(list + i, list + count, ranksHigher));
    else if (i == kPickedMoves)
        std::sort(list + i, list + count, ranksHigher);
}

}  // namespace tulka::fast

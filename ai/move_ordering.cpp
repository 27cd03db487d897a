#include "ai/move_ordering.h"

namespace tulka::fast {

namespace {

constexpr std::uint32_t kTableMoveRank = 0xFFFFFFFFu;
// Below the table's move a rank is the flip class, shifted above the history, which is capped.
constexpr int kFlipsRankShift = 24;
constexpr std::uint32_t kHistoryRankMost = (1u << kFlipsRankShift) - 1;

// Returns the rank of a move of the side, flipsRank being that of its flip class.
[[gnu::always_inline]] inline std::uint32_t rankOf(Side s, Move m, std::uint32_t flipsRank, Move tableMove) {
    if (m == tableMove) return kTableMoveRank;
    return flipsRank << kFlipsRankShift | std::min(historyOf(s, m), kHistoryRankMost);
}

// Keeps the move when its capped history is the highest so far; found tells whether one is.
[[gnu::always_inline]] inline void keepIfHigher(Side s, Move m, Move tried, Move& best,
                                                std::uint32_t& bestHistory, bool& found) {
    if (m == tried) return;
    const std::uint32_t h = std::min(historyOf(s, m), kHistoryRankMost);
    if (found && h <= bestHistory) return;
    best = m;
    bestHistory = h;
    found = true;
}

}  // namespace

[[TULKA_CLONED]] Move highestRankedMove(const FlipPlanes& planes, Move tried) {
    const GameState& g = game;
    const Side s = g.sideToMove;
    Move best{kNoSquare, kNoSquare};
    std::uint32_t bestHistory = 0;
    bool found = false;
    for (int k = kMostFlips; k >= 0; --k) {
        const CellMask cells = cellsFlipping(planes, k);
        for (CellMask m = cells & g.adjacentMask[s]; m != 0; m &= m - 1)
            keepIfHigher(s, {kNoSquare, lowestSquare(m)}, tried, best, bestHistory, found);
        if (found) return best;
        for (CellMask m = cells; m != 0; m &= m - 1) {
            const Square to = lowestSquare(m);
            for (CellMask r = kRingMask[to] & g.pieceMask[s]; r != 0; r &= r - 1)
                keepIfHigher(s, {lowestSquare(r), to}, tried, best, bestHistory, found);
        }
        if (found) return best;
    }
    return best;
}

[[TULKA_CLONED]] int orderMoves(OrderedMove* list, Move tableMove) {
    const GameState& g = game;
    const Side s = g.sideToMove;
    const CellMask own = g.pieceMask[s];
    const CellMask other = g.pieceMask[s ^ 1];
    int count = 0;
    // Sources go by increasing square here, not in ring order: the sort below breaks ties
    // by this order, and this one needs fewer nodes than the generator's.
    for (CellMask m = g.emptyMask; m != 0; m &= m - 1) {
        const Square to = lowestSquare(m);
        const CellMask sources = kRingMask[to] & own;
        const bool grow = (g.adjacentMask[s] & kCellBit[to]) != 0;
        if (!grow && sources == 0) continue;
        const std::uint32_t flips = static_cast<std::uint32_t>(countCells(kNeighbourMask[to] & other));
        if (grow) {
            const Move move{kNoSquare, to};
            list[count++] = {move, rankOf(s, move, 2 * flips + 1, tableMove)};
        }
        for (CellMask r = sources; r != 0; r &= r - 1) {
            const Move move{lowestSquare(r), to};
            list[count++] = {move, rankOf(s, move, 2 * flips, tableMove)};
        }
    }
    return count;
}

}  // namespace tulka::fast

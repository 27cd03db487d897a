#include "engine/trial_move.h"

#include <cstring>

#include "engine/board.h"
#include "engine/cell_masks.h"
#include "engine/counts_after_move.h"
#include "engine/moves.h"

namespace tulka {

namespace {

// Writes the side's piece value into each cell of the flip record around to.
inline void writeFlips(Side side, Square to, std::uint8_t flips) {
    int bit = 1;
    forEachOffset<kNeighbourOffsets>([&](int d) {
        if (flips & bit) game.board[to + d] = pieceOf(side);
        bit <<= 1;
    });
}

// Returns the adjacency mask with the candidate cells that have no piece of pieces next
// to them taken out.
inline CellMask dropUnreached(CellMask adjacent, CellMask candidates, CellMask pieces) {
    for (CellMask m = candidates & adjacent; m != 0; m &= m - 1)
        if ((kNeighbourMask[lowestSquare(m)] & pieces) == 0) adjacent &= ~(m & -m);
    return adjacent;
}

// Makes the current move as makeTrialMove does.
template <bool WithEnclosed>
[[gnu::always_inline]] inline void makeCountedMove(SavedCounters& saved) {
    GameState& g = game;
    const Side side = g.sideToMove;
    const Side other = side ^ 1;
    const Square from = g.currentFrom;
    const Square to = g.currentTo;
    std::memcpy(saved.pieceCount, g.pieceCount, 2);
    std::memcpy(saved.moveCount, g.moveCount, 2);
    std::memcpy(saved.enclosedCount, g.enclosedCount, 2);
    std::memcpy(saved.pieceMask, g.pieceMask, sizeof g.pieceMask);
    std::memcpy(saved.adjacentMask, g.adjacentMask, sizeof g.adjacentMask);
    saved.emptyMask = g.emptyMask;
    std::uint8_t flips = 0;
    if (to != kPassSquare) {
        const CountsAfterMove after = countsAfterMove<WithEnclosed>(side, from, to);
        flips = after.flips;
        const CellMask fromBit = kCellBit[from];
        const CellMask flipped = kNeighbourMask[to] & g.pieceMask[other];
        CellMask flippedNeighbours = 0;
        for (CellMask m = flipped; m != 0; m &= m - 1) flippedNeighbours |= kNeighbourMask[lowestSquare(m)];

        if (from != kNoSquare) g.board[from] = kEmpty;
        g.board[to] = pieceOf(side);
        writeFlips(side, to, flips);
        g.pieceMask[side] = (g.pieceMask[side] & ~fromBit) | kCellBit[to] | flipped;
        g.pieceMask[other] &= ~flipped;
        g.emptyMask = (g.emptyMask & ~kCellBit[to]) | fromBit;
        g.adjacentMask[side] = dropUnreached(g.adjacentMask[side], kNeighbourMask[from], g.pieceMask[side]) |
                               kNeighbourMask[to] | flippedNeighbours;
        g.adjacentMask[other] = dropUnreached(g.adjacentMask[other], flippedNeighbours, g.pieceMask[other]);

        g.pieceCount[side] = after.ownPieces;
        g.pieceCount[other] = after.otherPieces;
        g.moveCount[side] = after.ownMoves;
        g.moveCount[other] = after.otherMoves;
        g.enclosedCount[side] = after.ownEnclosed;
        g.enclosedCount[other] = after.otherEnclosed;
    }
    g.currentFlips = flips;
    g.historyFrom[g.moveNumber] = from;
    g.historyTo[g.moveNumber] = to;
    g.historyFlips[g.moveNumber] = flips;
}

// Make the current move for each phase, built for processors with and without popcount.
[[gnu::target_clones("default", "popcnt")]] void makeMoveWithoutEnclosed(SavedCounters& saved) {
    makeCountedMove<false>(saved);
}

[[gnu::target_clones("default", "popcnt")]] void makeMoveWithEnclosed(SavedCounters& saved) {
    makeCountedMove<true>(saved);
}

}  // namespace

template <bool WithEnclosed>
void makeTrialMove(SavedCounters& saved) {
    if constexpr (WithEnclosed)
        makeMoveWithEnclosed(saved);
    else
        makeMoveWithoutEnclosed(saved);
}

template void makeTrialMove<false>(SavedCounters&);
template void makeTrialMove<true>(SavedCounters&);

void unmakeTrialMove(const SavedCounters& saved) {
    GameState& g = game;
    const Side side = g.sideToMove;
    loadRecordedMove();
    const Square to = g.currentTo;
    if (to == kPassSquare) return;
    if (g.currentFrom != kNoSquare) g.board[g.currentFrom] = pieceOf(side);
    g.board[to] = kEmpty;
    writeFlips(side ^ 1, to, g.currentFlips);
    std::memcpy(g.pieceMask, saved.pieceMask, sizeof g.pieceMask);
    std::memcpy(g.adjacentMask, saved.adjacentMask, sizeof g.adjacentMask);
    g.emptyMask = saved.emptyMask;
    std::memcpy(g.pieceCount, saved.pieceCount, 2);
    std::memcpy(g.moveCount, saved.moveCount, 2);
    std::memcpy(g.enclosedCount, saved.enclosedCount, 2);
}

}  // namespace tulka

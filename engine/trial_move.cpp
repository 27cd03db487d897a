#include "engine/trial_move.h"

#include <cstring>

#include "engine/board.h"
#include "engine/cell_masks.h"
#include "engine/counts_after_move.h"
#include "engine/moves.h"

namespace tulka {

namespace {

// Puts a piece on an empty cell, updating the tables but no counter.
inline void setPiece(Side side, Square square) {
    GameState& g = game;
    g.board[square] = pieceOf(side);
    g.emptyMask &= ~kCellBit[square];
    g.pieceMask[side] |= kCellBit[square];
    g.adjacentMask[side] |= kNeighbourMask[square];
    forEachOffset<kNeighbourOffsets>([&](int d) {
        ++g.adjacentCount[side][square + d];
        --g.openNeighbourCount[square + d];
    });
    forEachOffset<kRingOffsets>([&](int r) { ++g.jumpSourceCount[side][square + r]; });
}

// Takes the side's piece off the cell, updating the tables but no counter.
inline void liftPiece(Side side, Square square) {
    GameState& g = game;
    g.board[square] = kEmpty;
    g.emptyMask |= kCellBit[square];
    g.pieceMask[side] &= ~kCellBit[square];
    forEachOffset<kNeighbourOffsets>([&](int d) {
        if (--g.adjacentCount[side][square + d] == 0) g.adjacentMask[side] &= ~kCellBit[square + d];
        ++g.openNeighbourCount[square + d];
    });
    forEachOffset<kRingOffsets>([&](int r) { --g.jumpSourceCount[side][square + r]; });
}

// Turns the other side's piece on the cell into one of newSide, updating the tables but no counter.
inline void turnPiece(Side newSide, Square square) {
    GameState& g = game;
    const Side old = newSide ^ 1;
    g.board[square] = pieceOf(newSide);
    turnPieceMasks(newSide, square);
    forEachOffset<kNeighbourOffsets>([&](int d) {
        if (--g.adjacentCount[old][square + d] == 0) g.adjacentMask[old] &= ~kCellBit[square + d];
        ++g.adjacentCount[newSide][square + d];
    });
    forEachOffset<kRingOffsets>([&](int r) {
        ++g.jumpSourceCount[newSide][square + r];
        --g.jumpSourceCount[old][square + r];
    });
}

// Takes the counts of a piece of the side on the square back out of the tables (delta -1)
// or puts them back in (delta +1), leaving the masks to be restored with the counters.
inline void recountPiece(Side side, Square square, int delta) {
    GameState& g = game;
    g.board[square] = delta > 0 ? pieceOf(side) : kEmpty;
    forEachOffset<kNeighbourOffsets>([&](int d) {
        g.adjacentCount[side][square + d] += delta;
        g.openNeighbourCount[square + d] -= delta;
    });
    forEachOffset<kRingOffsets>([&](int r) { g.jumpSourceCount[side][square + r] += delta; });
}

// Hands the counts of the piece on the square back to newSide, leaving the masks alone.
inline void recountFlip(Side newSide, Square square) {
    GameState& g = game;
    const Side old = newSide ^ 1;
    g.board[square] = pieceOf(newSide);
    forEachOffset<kNeighbourOffsets>([&](int d) {
        --g.adjacentCount[old][square + d];
        ++g.adjacentCount[newSide][square + d];
    });
    forEachOffset<kRingOffsets>([&](int r) {
        --g.jumpSourceCount[old][square + r];
        ++g.jumpSourceCount[newSide][square + r];
    });
}

// Calls f with each neighbour of the square whose bit is set in the flip record.
template <typename F>
inline void forEachFlip(Square to, std::uint8_t flips, F&& f) {
    int bit = 1;
    forEachOffset<kNeighbourOffsets>([&](int d) {
        if (flips & bit) f(static_cast<Square>(to + d));
        bit <<= 1;
    });
}

}  // namespace

void makeTrialMove(SavedCounters& saved) {
    GameState& g = game;
    const Side side = g.sideToMove;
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
        const CountsAfterMove after = countsAfterMove<true>(side, from, to);
        flips = after.flips;
        if (from != kNoSquare) liftPiece(side, from);
        setPiece(side, to);
        forEachFlip(to, flips, [&](Square square) { turnPiece(side, square); });
        const Side other = side ^ 1;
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

void unmakeTrialMove(const SavedCounters& saved) {
    GameState& g = game;
    const Side side = g.sideToMove;
    loadRecordedMove();
    const Square to = g.currentTo;
    if (to == kPassSquare) return;
    if (g.currentFrom != kNoSquare) recountPiece(side, g.currentFrom, +1);
    recountPiece(side, to, -1);
    forEachFlip(to, g.currentFlips, [&](Square square) { recountFlip(side ^ 1, square); });
    std::memcpy(g.pieceMask, saved.pieceMask, sizeof g.pieceMask);
    std::memcpy(g.adjacentMask, saved.adjacentMask, sizeof g.adjacentMask);
    g.emptyMask = saved.emptyMask;
    std::memcpy(g.pieceCount, saved.pieceCount, 2);
    std::memcpy(g.moveCount, saved.moveCount, 2);
    std::memcpy(g.enclosedCount, saved.enclosedCount, 2);
}

}  // namespace tulka

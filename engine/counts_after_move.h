// The counters a move would leave, worked out from the tables and the cell masks
// without making it: the search scores its last-ply moves this way.
#pragma once

#include <cstdint>

#include "engine/board.h"
#include "engine/cell_masks.h"
#include "engine/game_state.h"

namespace tulka {

// The counters of the side that moves ("own") and of the other side after the move.
struct CountsAfterMove {
    std::uint8_t ownPieces, otherPieces;
    std::uint8_t ownMoves, otherMoves;
    std::uint8_t ownEnclosed, otherEnclosed;
    std::uint8_t flips;  // the flip record makeMove would write
};

// Returns the counters makeMove would leave after the side's move from..to (from 0 for a
// grow), without writing anything; enclosedCount is only worked out WithEnclosed and is
// otherwise the present one. The move must be legal and not a pass.
template <bool WithEnclosed>
[[gnu::always_inline]] inline CountsAfterMove countsAfterMove(Side s, Square from, Square to) {
    const GameState& g = game;
    const Side o = s ^ 1;
    const bool jump = from != kNoSquare;
    const CellMask own = g.pieceMask[s];
    const CellMask other = g.pieceMask[o];
    const CellMask empty = g.emptyMask;
    const CellMask emptyAfter = (empty & ~kCellBit[to]) | kCellBit[from];
    const CellMask flipped = kNeighbourMask[to] & other;

    CountsAfterMove after{};
    const CellValue opponent = pieceOf(o);
    int bit = 1;
    forEachOffset<kNeighbourOffsets>([&](int d) {
        if (g.board[to + d] == opponent) after.flips |= bit;
        bit <<= 1;
    });

    // Jump moves are pairs (piece, empty cell in its ring); only pairs with a changed cell
    // change. The mover gains to's and the flipped pieces' empty ring cells and loses the
    // jumps of its other pieces into to. A jump also gains the pair (to, from) and the
    // jumps into from of the pieces around it, loses from's own jumps (to among them), and
    // jumpSourceCount[s][to] has counted from itself: hence the 2. The other side loses
    // the flipped pieces' jumps and those into to, and gains the jumps into from.
    int flippedCount = 0;
    int flippedRingEmpty = 0;
    CellMask flippedNeighbours = 0;
    for (CellMask m = flipped; m != 0; m &= m - 1) {
        const Square p = lowestSquare(m);
        ++flippedCount;
        flippedRingEmpty += countCells(kRingMask[p] & empty);
        flippedNeighbours |= kNeighbourMask[p];
    }
    int jumpsOwn = countCells(kRingMask[to] & empty) + flippedRingEmpty - g.jumpSourceCount[s][to];
    int jumpsOther = -flippedRingEmpty - g.jumpSourceCount[o][to];
    CellMask lostOwn = 0;  // cells next to from with no other own piece next to them
    if (jump) {
        const int fromRingFlipped = countCells(kRingMask[from] & flipped);
        jumpsOwn += 2 + fromRingFlipped + g.jumpSourceCount[s][from] - countCells(kRingMask[from] & empty);
        jumpsOther += g.jumpSourceCount[o][from] - fromRingFlipped;
        forEachOffset<kNeighbourOffsets>([&](int d) {
            if (g.adjacentCount[s][from + d] == 1) lostOwn |= kCellBit[from + d];
        });
    }

    // Grow moves: empty cells next to a piece of the side, before and after.
    CellMask lostOther = 0;  // empty cells whose every opponent neighbour is flipped
    const CellMask otherAfter = other & ~flipped;
    for (CellMask m = flippedNeighbours & emptyAfter & g.adjacentMask[o]; m != 0; m &= m - 1)
        if ((kNeighbourMask[lowestSquare(m)] & otherAfter) == 0) lostOther |= m & -m;
    const CellMask adjacentOwn = (g.adjacentMask[s] & ~lostOwn) | kNeighbourMask[to] | flippedNeighbours;
    const CellMask adjacentOther = g.adjacentMask[o] & ~lostOther;
    const int growsOwn = countCells(adjacentOwn & emptyAfter) - countCells(g.adjacentMask[s] & empty);
    const int growsOther = countCells(adjacentOther & emptyAfter) - countCells(g.adjacentMask[o] & empty);

    after.ownPieces = static_cast<std::uint8_t>(g.pieceCount[s] + !jump + flippedCount);
    after.otherPieces = static_cast<std::uint8_t>(g.pieceCount[o] - flippedCount);
    after.ownMoves = static_cast<std::uint8_t>(g.moveCount[s] + jumpsOwn + growsOwn);
    after.otherMoves = static_cast<std::uint8_t>(g.moveCount[o] + jumpsOther + growsOther);

    // Enclosed pieces: only the neighbours of to and from change their open count.
    int enclosedOwn = g.enclosedCount[s];
    int enclosedOther = g.enclosedCount[o];
    if constexpr (WithEnclosed) {
        const CellMask pieces = own | other;
        if (g.openNeighbourCount[to] == 0) ++enclosedOwn;
        for (CellMask m = kNeighbourMask[to] & ~kNeighbourMask[from] & pieces; m != 0; m &= m - 1)
            if (g.openNeighbourCount[lowestSquare(m)] == 1) ++enclosedOwn;
        if (jump) {
            if (g.openNeighbourCount[from] == 0) --enclosedOwn;
            for (CellMask m = kNeighbourMask[from] & ~kNeighbourMask[to] & pieces; m != 0; m &= m - 1) {
                if (g.openNeighbourCount[lowestSquare(m)] != 0) continue;
                if (own & m & -m)
                    --enclosedOwn;
                else
                    --enclosedOther;
            }
        }
    }
    after.ownEnclosed = static_cast<std::uint8_t>(enclosedOwn);
    after.otherEnclosed = static_cast<std::uint8_t>(enclosedOther);
    return after;
}

}  // namespace tulka

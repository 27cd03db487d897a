// The counters a move would leave, worked out from the board's cell masks alone
// without making it: the search scores its last-ply moves this way. The work is
// split three ways so a node can share it: what depends on the position only
// (NodeMasks), on the destination only (DestinationCounts), and on the source. The loops
// over a mask's cells set bits without branches: which cells qualify is hard to predict.
#pragma once

#include <array>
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

// What every move of the side in the position at hand shares.
struct NodeMasks {
    Side side;
    CellMask own, other, empty;
    CellMask ownAdjacent;       // cells next to an own piece
    CellMask soleOwnNeighbour;  // cells next to exactly one own piece (those a jump reads)
    CellMask enclosed;          // pieces with no open neighbour (those a jump reads), WithEnclosed
    CellMask singleOpen;        // pieces with one open neighbour, WithEnclosed and Board
    bool wholeBoard;            // the masks are those of the whole board (Board)
    int ownGrows, otherGrows;   // grow destinations of each side
};

// What every move of the side into one destination shares; the counts are the grow's.
struct DestinationCounts {
    Square to;
    CellMask flipped;            // the opponent pieces next to to
    CellMask otherAfter;         // the opponent's pieces once they are flipped
    CellMask gained;             // cells next to to or to a flipped piece: next to the mover after
    CellMask ownAfter;           // the mover's pieces after the grow
    CellMask sealedAround;       // pieces next to to whose only open neighbour is to
    CellMask flippedNeighbours;  // cells next to a flipped piece
    CellMask otherAdjacent;      // cells next to the opponent after the move, right on the empty cells
    int ownPieces, otherPieces, ownMoves, otherMoves, ownEnclosed, otherEnclosed;
};

// A step of every cell of from to its neighbour in one direction: the neighbour's bit number
// is the cell's plus delta.
struct NeighbourStep {
    int delta;
    CellMask from;
};

// Rows differ in length, so a direction that changes rows takes one step per delta.
inline constexpr int kStepsPerDirection = 4;

// Returns the steps of each of the six directions, the unused ones moving nothing.
inline constexpr std::array<std::array<NeighbourStep, kStepsPerDirection>, 6> kNeighbourSteps = [] {
    std::array<std::array<NeighbourStep, kStepsPerDirection>, 6> steps{};
    std::array<int, kBoardCells> cellOf{};
    for (int cell = 0; cell < kPlayableCells; ++cell) cellOf[kCellSquare[cell]] = cell;
    for (int d = 0; d < 6; ++d) {
        int used = 0;
        for (int cell = 0; cell < kPlayableCells; ++cell) {
            const int next = kCellSquare[cell] + kNeighbourOffsets[d];
            if (!isPlayable(next)) continue;
            const int delta = cellOf[next] - cell;
            int k = 0;
            while (k < used && steps[d][k].delta != delta) ++k;
            if (k == used) steps[d][used++].delta = delta;
            steps[d][k].from |= CellMask{1} << cell;
        }
    }
    return steps;
}();

// Returns the cells next to a cell of the mask in the direction d.
[[gnu::always_inline]] inline CellMask neighboursInDirection(CellMask cells, int d) {
    CellMask next = 0;
#pragma GCC unroll 4
    for (const NeighbourStep& step : kNeighbourSteps[d]) {
        const CellMask moved = cells & step.from;
        next |= step.delta >= 0 ? moved << step.delta : moved >> -step.delta;
    }
    return next;
}

// The cells next to at least one cell of a mask, and next to at least two.
struct CellsNextTo {
    CellMask once, twice;
};

// Returns the cells next to at least one cell of the mask, and next to at least two.
[[gnu::always_inline]] inline CellsNextTo cellsNextTo(CellMask cells) {
    CellsNextTo next{0, 0};
#pragma GCC unroll 6
    for (int d = 0; d < 6; ++d) {
        const CellMask step = neighboursInDirection(cells, d);
        next.twice |= next.once & step;
        next.once |= step;
    }
    return next;
}

// Returns the masks every move of the side shares; the masks that only jumps read are
// filled in for the whole board (Board) or only around the one source square of a jump.
template <bool WithEnclosed, bool Board>
[[gnu::always_inline]] inline NodeMasks nodeMasks(Side s, Square from = kNoSquare) {
    const GameState& g = game;
    NodeMasks node;
    node.side = s;
    node.own = g.pieceMask[s];
    node.other = g.pieceMask[s ^ 1];
    node.empty = g.emptyMask;
    node.ownAdjacent = g.adjacentMask[s];
    node.ownGrows = countCells(g.adjacentMask[s] & node.empty);
    node.otherGrows = countCells(g.adjacentMask[s ^ 1] & node.empty);
    const CellMask pieces = node.own | node.other;
    node.soleOwnNeighbour = 0;
    node.enclosed = 0;
    node.singleOpen = 0;
    node.wholeBoard = Board;
    if constexpr (Board) {
        const CellsNextTo nextToOwn = cellsNextTo(node.own);
        node.soleOwnNeighbour = nextToOwn.once & ~nextToOwn.twice;
        if constexpr (WithEnclosed) {
            const CellsNextTo nextToOpen = cellsNextTo(kPlayableMask & ~pieces);
            node.enclosed = pieces & ~nextToOpen.once;
            node.singleOpen = pieces & nextToOpen.once & ~nextToOpen.twice;
        }
    } else {
        const CellMask fromBit = kCellBit[from];
        for (CellMask m = kNeighbourMask[from]; m != 0; m &= m - 1)
            node.soleOwnNeighbour |=
                m & -m & -CellMask{(kNeighbourMask[lowestSquare(m)] & node.own) == fromBit};
        if constexpr (WithEnclosed) {
            for (CellMask m = (kNeighbourMask[from] | fromBit) & pieces; m != 0; m &= m - 1)
                node.enclosed |=
                    m & -m & -CellMask{(kNeighbourMask[lowestSquare(m)] & ~pieces & kPlayableMask) == 0};
        }
    }
    return node;
}

// Returns the counters after the side's grow to the empty cell to, and the shared part of
// every jump into it. Jump moves are pairs (piece, empty cell in its ring); only pairs
// with a changed cell change: the mover gains to's and the flipped pieces' empty ring
// cells and loses the jumps of its pieces into to; the other side loses the flipped
// pieces' jumps and its jumps into to.
template <bool WithEnclosed>
[[gnu::always_inline]] inline DestinationCounts destinationCounts(const NodeMasks& node, Square to) {
    const GameState& g = game;
    const Side s = node.side;
    DestinationCounts dest;
    dest.to = to;
    const CellMask toBit = kCellBit[to];
    const CellMask around = kNeighbourMask[to];
    dest.flipped = around & node.other;
    dest.otherAfter = node.other & ~dest.flipped;
    dest.ownAfter = node.own | dest.flipped | toBit;
    const CellMask emptyAfter = node.empty & ~toBit;

    int flippedRingEmpty = 0;
    CellMask& flippedNeighbours = dest.flippedNeighbours;
    flippedNeighbours = 0;
    for (CellMask m = dest.flipped; m != 0; m &= m - 1) {
        const Square p = lowestSquare(m);
        flippedRingEmpty += countCells(kRingMask[p] & node.empty);
        flippedNeighbours |= kNeighbourMask[p];
    }
    dest.gained = around | flippedNeighbours;
    const CellMask ringOfTo = kRingMask[to];
    const int jumpsOwn =
        countCells(ringOfTo & node.empty) + flippedRingEmpty - countCells(ringOfTo & node.own);
    const int jumpsOther = -flippedRingEmpty - countCells(ringOfTo & node.other);

    // An empty cell stays the opponent's grow destination while an unflipped opponent
    // piece is next to it; only the flipped pieces' neighbours can lose that.
    CellMask& otherAdjacent = dest.otherAdjacent;
    otherAdjacent = g.adjacentMask[s ^ 1];
    for (CellMask m = flippedNeighbours & emptyAfter & otherAdjacent; m != 0; m &= m - 1)
        otherAdjacent &= ~(m & -m & -CellMask{(kNeighbourMask[lowestSquare(m)] & dest.otherAfter) == 0});
    const int growsOwn = countCells((node.ownAdjacent | dest.gained) & emptyAfter) - node.ownGrows;
    const int growsOther = countCells(otherAdjacent & emptyAfter) - node.otherGrows;

    const int flippedCount = countCells(dest.flipped);
    dest.ownPieces = g.pieceCount[s] + 1 + flippedCount;
    dest.otherPieces = g.pieceCount[s ^ 1] - flippedCount;
    dest.ownMoves = g.moveCount[s] + jumpsOwn + growsOwn;
    dest.otherMoves = g.moveCount[s ^ 1] + jumpsOther + growsOther;

    // Enclosed pieces: filling to seals the pieces around it whose last open cell it was,
    // all of them the mover's once flipped, and to itself when it has no open neighbour.
    dest.ownEnclosed = g.enclosedCount[s];
    dest.otherEnclosed = g.enclosedCount[s ^ 1];
    dest.sealedAround = 0;
    if constexpr (WithEnclosed) {
        const CellMask open = kPlayableMask & ~(node.own | node.other);
        if (node.wholeBoard)
            dest.sealedAround = around & ~open & node.singleOpen;
        else
            for (CellMask m = around & ~open; m != 0; m &= m - 1)
                dest.sealedAround |= m & -m & -CellMask{(kNeighbourMask[lowestSquare(m)] & open) == toBit};
        dest.ownEnclosed += ((around & open) == 0) + countCells(dest.sealedAround);
    }
    return dest;
}

// Returns the counters after the grow whose shared part is dest.
template <bool WithEnclosed>
[[gnu::always_inline]] inline CountsAfterMove countsAfterGrow(const DestinationCounts& dest) {
    return {static_cast<std::uint8_t>(dest.ownPieces),
            static_cast<std::uint8_t>(dest.otherPieces),
            static_cast<std::uint8_t>(dest.ownMoves),
            static_cast<std::uint8_t>(dest.otherMoves),
            static_cast<std::uint8_t>(dest.ownEnclosed),
            static_cast<std::uint8_t>(dest.otherEnclosed),
            0};
}

// Returns the counters after the jump from the own piece on from into dest's cell. Beyond
// the grow it gains the pair (to, from) and the jumps into from of the pieces around it,
// and loses from's own jumps (to among them, which the grow's count of jumps into to has
// taken off once already: hence the 2); the other side gains its jumps into from. The
// cell from becomes a grow destination of each side still next to it.
template <bool WithEnclosed>
[[gnu::always_inline]] inline CountsAfterMove countsAfterJump(const NodeMasks& node,
                                                              const DestinationCounts& dest, Square from) {
    const CellMask fromBit = kCellBit[from];
    const CellMask ringOfFrom = kRingMask[from];
    const CellMask aroundFrom = kNeighbourMask[from];
    const CellMask lostOwn = aroundFrom & node.soleOwnNeighbour & node.empty & ~dest.gained;
    const int ownMoves = dest.ownMoves + 2 + countCells(ringOfFrom & (node.own | dest.flipped)) -
                         countCells(ringOfFrom & node.empty) - countCells(lostOwn) +
                         ((fromBit & (node.ownAdjacent | dest.gained)) != 0);
    const int otherMoves =
        dest.otherMoves + countCells(ringOfFrom & dest.otherAfter) + ((aroundFrom & dest.otherAfter) != 0);

    // Emptying from opens its neighbours: those enclosed and not next to to are freed,
    // and the pieces next to both keep their open count.
    int ownEnclosed = dest.ownEnclosed;
    int otherEnclosed = dest.otherEnclosed;
    if constexpr (WithEnclosed) {
        const CellMask freed = ((aroundFrom & ~kNeighbourMask[dest.to]) | fromBit) & node.enclosed;
        ownEnclosed -= countCells(dest.sealedAround & aroundFrom) + countCells(freed & node.own);
        otherEnclosed -= countCells(freed & node.other);
    }
    return {static_cast<std::uint8_t>(dest.ownPieces - 1),
            static_cast<std::uint8_t>(dest.otherPieces),
            static_cast<std::uint8_t>(ownMoves),
            static_cast<std::uint8_t>(otherMoves),
            static_cast<std::uint8_t>(ownEnclosed),
            static_cast<std::uint8_t>(otherEnclosed),
            0};
}

// Returns the flip record makeMove would write for the side's move to the cell.
inline std::uint8_t flipRecord(Side s, Square to) {
    const CellValue opponent = pieceOf(s ^ 1);
    std::uint8_t flips = 0;
    int bit = 1;
    forEachOffset<kNeighbourOffsets>([&](int d) {
        if (game.board[to + d] == opponent) flips |= bit;
        bit <<= 1;
    });
    return flips;
}

// Returns the counters makeMove would leave after the side's move from..to (from 0 for a
// grow), without writing anything; enclosedCount is only worked out WithEnclosed and is
// otherwise the present one. The move must be legal and not a pass.
template <bool WithEnclosed>
[[gnu::always_inline]] inline CountsAfterMove countsAfterMove(Side s, Square from, Square to) {
    const NodeMasks node = nodeMasks<WithEnclosed, false>(s, from);
    const DestinationCounts dest = destinationCounts<WithEnclosed>(node, to);
    CountsAfterMove after = from == kNoSquare ? countsAfterGrow<WithEnclosed>(dest)
                                              : countsAfterJump<WithEnclosed>(node, dest, from);
    after.flips = flipRecord(s, to);
    return after;
}

}  // namespace tulka

// Trial moves of the game's search: a move made on the cell masks and counters alone,
// and the position key it leaves.
#pragma once

#include "ai/search_state.h"
#include "ai/transposition_table.h"
#include "ai/zobrist.h"
#include "engine/counts_after_move.h"
#include "engine/mask_state.h"

namespace tulka::fast {

// Writes the masks and counters the side's move leaves, and nothing else: the board, the
// history and the per-square tables stay those of the root, which the search never reads
// below it. ForLastPly, the adjacency masks are only kept right on the cells the last ply
// reads: the empty cells, and for the other side also its pieces, the sources of its jumps.
// node holds the masks the moves of its side share, for the whole board or around the source.
template <bool WithEnclosed, bool ForLastPly = false>
[[gnu::always_inline]] inline void makeMasksOnly(NodeMasks node, Move move) {
    GameState& g = game;
    if (move.to == kPassSquare) return;
    const Side s = node.side;
    const Side o = s ^ 1;
    // Without enclosed pieces a jump reads the cells next to its source alone only where they
    // are empty and not next to the move's other pieces, found after the destination's part.
    const DestinationCounts dest = destinationCounts<WithEnclosed>(node, move.to);
    if (!WithEnclosed && move.from != kNoSquare) {
        const CellMask fromBit = kCellBit[move.from];
        for (CellMask m = kNeighbourMask[move.from] & node.empty & ~dest.gained; m != 0; m &= m - 1)
            node.soleOwnNeighbour |= lowestIf(m, (neighboursOfLowest(m) & node.own) == fromBit);
    }
    const CountsAfterMove after = move.from == kNoSquare
                                      ? countsAfterGrow<WithEnclosed>(dest)
                                      : countsAfterJump<WithEnclosed>(node, dest, move.from);
    const CellMask fromBit = kCellBit[move.from];
    const CellMask own = dest.ownAfter & ~fromBit;
    g.pieceMask[s] = own;
    g.pieceMask[o] = dest.otherAfter;
    const CellMask emptyAfter = (node.empty & ~kCellBit[move.to]) | fromBit;
    g.emptyMask = emptyAfter;
    const CellMask ownRead = ForLastPly ? emptyAfter : kPlayableMask;
    const CellMask otherRead = ForLastPly ? emptyAfter | dest.otherAfter : kPlayableMask;
    // There the empty cells a jump leaves without an own neighbour are those found above.
    if (ForLastPly && !WithEnclosed)
        g.adjacentMask[s] = (node.ownAdjacent & ~node.soleOwnNeighbour) | dest.gained;
    else
        g.adjacentMask[s] =
            dropUnreached(node.ownAdjacent, kNeighbourMask[move.from] & ownRead, own) | dest.gained;
    // The counts have dropped the cells empty before and after that the other side no
    // longer reaches; the others are looked at here.
    const CellMask checked = node.empty & ~kCellBit[move.to];
    g.adjacentMask[o] =
        dropUnreached(dest.otherAdjacent, dest.flippedNeighbours & otherRead & ~checked, dest.otherAfter);
    g.pieceCount[s] = after.ownPieces;
    g.pieceCount[o] = after.otherPieces;
    g.moveCount[s] = after.ownMoves;
    g.moveCount[o] = after.otherMoves;
    g.enclosedCount[s] = after.ownEnclosed;
    g.enclosedCount[o] = after.otherEnclosed;
}

// Writes the same from the masks worked out around the move's source alone.
template <bool WithEnclosed, bool ForLastPly = false>
[[gnu::always_inline]] inline void makeMasksOnly(Side s, Move move) {
    if (move.to == kPassSquare) return;
    const Square from = WithEnclosed ? move.from : kNoSquare;
    makeMasksOnly<WithEnclosed, ForLastPly>(nodeMasks<WithEnclosed, false>(s, from), move);
}

// Makes the move of the side to move on the masks and counters alone.
void makeTrial(Move move);

// Returns the key of the position the move leaves at a node of depth d, its table bucket on
// its way to the cache; 0 when the child keeps no entries (the last two plies).
inline PositionKey childKeyOf(int d, PositionKey key, Move move) {
    if (d <= 2) return 0;
    const PositionKey child = keyAfterMove(key, move);
    prefetchTable(child);
    return child;
}

// The move of the side to move at a node of depth d with the key, made on the masks for as
// long as the guard lives and counted as a node. The child's key, which reads the position
// before the move, is worked out first.
class TrialMove {
  public:
    TrialMove(Move move, int d, PositionKey key) : childKey_(childKeyOf(d, key, move)), saved_(maskState()) {
        ++self.nodes;
        makeTrial(move);
    }
    ~TrialMove() { setMaskState(saved_); }
    TrialMove(const TrialMove&) = delete;
    TrialMove& operator=(const TrialMove&) = delete;

    PositionKey childKey() const { return childKey_; }

  private:
    PositionKey childKey_;
    MaskState saved_;
};

}  // namespace tulka::fast

// The search's fast move paths against the plain ones: the counters a last-ply move
// would leave must match makeMove's; a trial make must leave the board, masks, counters
// and history slot of makeMove with the per-square tables untouched, and its unmake the
// record exactly as before.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <tuple>
#include <vector>

#include "engine/counts_after_move.h"
#include "engine/trial_move.h"
#include "support/full_scan.h"
#include "support/position_setup.h"
#include "support/random_positions.h"

namespace tulka::testing {
namespace {

// Returns the counters after the move as the search's last ply works them out, from the
// masks of the whole board that every move of the node shares.
CountsAfterMove countsWithNodeMasks(Side s, Square from, Square to) {
    const NodeMasks node = nodeMasks<true, true>(s);
    const DestinationCounts dest = destinationCounts<true>(node, to);
    return from == kNoSquare ? countsAfterGrow<true>(dest) : countsAfterJump<true>(node, dest, from);
}

// Returns the record after the plain make as a trial make leaves it: the per-square tables
// as before the move and, without WithEnclosed, enclosedCount too.
Snapshot trialMakeExpectation(const Snapshot& before, const Snapshot& afterPlain, bool withEnclosed) {
    Snapshot expected = afterPlain;
    const auto keep = [&](std::size_t offset, std::size_t size) {
        std::memcpy(expected.data() + offset, before.data() + offset, size);
    };
    keep(offsetof(GameState, adjacentCount), sizeof game.adjacentCount);
    keep(offsetof(GameState, jumpSourceCount), sizeof game.jumpSourceCount);
    keep(offsetof(GameState, openNeighbourCount), sizeof game.openNeighbourCount);
    if (!withEnclosed) keep(offsetof(GameState, enclosedCount), sizeof game.enclosedCount);
    return expected;
}

// Checks every move of many random positions, edited ones with blocked cells included.
TEST(TrialMoveTest, MatchesPlainMakeAndUnmakeEverywhere) {
    for (std::uint32_t seed = 1; seed <= 150; ++seed) {
        setUpRandomPosition(seed, 90);
        const Side s = game.sideToMove;
        const Side o = s ^ 1;
        for (const Move& move : legalMoves()) {
            SCOPED_TRACE(::testing::Message()
                         << "seed " << seed << " move " << int(move.from) << "-" << int(move.to));
            game.currentFrom = move.from;
            game.currentTo = move.to;
            const Snapshot before = takeSnapshot();
            const int slot = game.moveNumber;

            CountsAfterMove counts{};
            CountsAfterMove shared{};
            if (move.to != kPassSquare) {
                counts = countsAfterMove<true>(s, move.from, move.to);
                shared = countsWithNodeMasks(s, move.from, move.to);
            }
            makeMove();
            const Snapshot afterPlain = takeSnapshot();
            ASSERT_TRUE(countersMatchBoard());
            if (move.to != kPassSquare) {
                EXPECT_EQ(counts.ownPieces, game.pieceCount[s]);
                EXPECT_EQ(counts.otherPieces, game.pieceCount[o]);
                EXPECT_EQ(counts.ownMoves, game.moveCount[s]);
                EXPECT_EQ(counts.otherMoves, game.moveCount[o]);
                EXPECT_EQ(counts.ownEnclosed, game.enclosedCount[s]);
                EXPECT_EQ(counts.otherEnclosed, game.enclosedCount[o]);
                EXPECT_EQ(counts.flips, game.currentFlips);
                const auto asTuple = [](const CountsAfterMove& c) {
                    return std::tuple(c.ownPieces, c.otherPieces, c.ownMoves, c.otherMoves, c.ownEnclosed,
                                      c.otherEnclosed);
                };
                EXPECT_EQ(asTuple(counts), asTuple(shared)) << "with the masks of the whole board";
            }
            syncCellMasks();
            ASSERT_TRUE(recordEquals(afterPlain)) << "masks kept by the piece operations";
            unmakeMove();
            ASSERT_TRUE(recordEqualsApartFromMoves(before, slot, slot));

            for (bool withEnclosed : {true, false}) {
                SCOPED_TRACE(withEnclosed ? "with enclosed" : "without enclosed");
                MaskState saved;
                if (withEnclosed)
                    makeTrialMove<true>(saved);
                else
                    makeTrialMove<false>(saved);
                ASSERT_TRUE(recordEquals(trialMakeExpectation(before, afterPlain, withEnclosed)));
                unmakeTrialMove(saved);
                ASSERT_TRUE(recordEqualsApartFromMoves(before, slot, slot));
            }
        }
    }
}

// The cells next to a mask, found by shifting it in each direction, are those the
// neighbour table gives, for single cells at every edge and for crowded and sparse masks.
TEST(TrialMoveTest, CellsNextToAMaskMatchTheNeighbourTable) {
    std::vector<CellMask> masks = {0, kPlayableMask};
    for (int cell = 0; cell < kPlayableCells; ++cell) masks.push_back(CellMask{1} << cell);
    std::uint64_t state = 0x9E3779B97F4A7C15u;
    for (int i = 0; i < 400; ++i) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        const CellMask bits = state ^ (state >> 29);
        masks.push_back(bits & kPlayableMask & (i % 2 == 0 ? bits >> 7 : ~(bits >> 11)));
    }
    for (const CellMask mask : masks) {
        int count[kPlayableCells] = {};
        for (int cell = 0; cell < kPlayableCells; ++cell)
            if ((mask >> cell) & 1)
                for (int next = 0; next < kPlayableCells; ++next)
                    count[next] += (kNeighbourMask[kCellSquare[cell]] >> next) & 1;
        CellMask once = 0;
        CellMask twice = 0;
        for (int cell = 0; cell < kPlayableCells; ++cell) {
            once |= CellMask{count[cell] >= 1} << cell;
            twice |= CellMask{count[cell] >= 2} << cell;
        }
        const CellsNextTo next = cellsNextTo(mask);
        EXPECT_EQ(next.once, once) << std::hex << "mask " << mask;
        EXPECT_EQ(next.twice, twice) << std::hex << "mask " << mask;
    }
}

}  // namespace
}  // namespace tulka::testing

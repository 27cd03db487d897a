// The search's fast move paths against the plain ones: the counters a last-ply move
// would leave, and trial make/unmake, must match makeMove/unmakeMove byte for byte.
#include <gtest/gtest.h>

#include "ai/positions.h"
#include "engine/counts_after_move.h"
#include "engine/trial_move.h"
#include "support/full_scan.h"
#include "support/position_setup.h"

namespace tulka {
namespace {

using test::Move;

// Checks every move of many random positions, edited ones with blocked cells included.
TEST(TrialMoveTest, MatchesPlainMakeAndUnmakeEverywhere) {
    for (std::uint32_t seed = 1; seed <= 150; ++seed) {
        test::setUpRandomPosition(seed, 90);
        const Side s = game.sideToMove;
        const Side o = s ^ 1;
        for (const Move& move : test::legalMoves()) {
            SCOPED_TRACE(::testing::Message() << "seed " << seed << " move " << int(move.from) << "-"
                                              << int(move.to));
            game.currentFrom = move.from;
            game.currentTo = move.to;
            const testing::Snapshot before = testing::takeSnapshot();
            const int slot = game.moveNumber;

            CountsAfterMove counts{};
            if (move.to != kPassSquare) counts = countsAfterMove<true>(s, move.from, move.to);
            makeMove();
            const testing::Snapshot afterPlain = testing::takeSnapshot();
            ASSERT_TRUE(testing::countersMatchBoard());
            if (move.to != kPassSquare) {
                EXPECT_EQ(counts.ownPieces, game.pieceCount[s]);
                EXPECT_EQ(counts.otherPieces, game.pieceCount[o]);
                EXPECT_EQ(counts.ownMoves, game.moveCount[s]);
                EXPECT_EQ(counts.otherMoves, game.moveCount[o]);
                EXPECT_EQ(counts.ownEnclosed, game.enclosedCount[s]);
                EXPECT_EQ(counts.otherEnclosed, game.enclosedCount[o]);
                EXPECT_EQ(counts.flips, game.currentFlips);
            }
            syncCellMasks();
            ASSERT_TRUE(testing::recordEquals(afterPlain)) << "masks kept by the piece operations";
            unmakeMove();
            ASSERT_TRUE(testing::recordEqualsApartFromMoves(before, slot, slot));

            SavedCounters saved;
            makeTrialMove(saved);
            ASSERT_TRUE(testing::recordEquals(afterPlain));
            unmakeTrialMove(saved);
            ASSERT_TRUE(testing::recordEqualsApartFromMoves(before, slot, slot));
        }
    }
}

}  // namespace
}  // namespace tulka

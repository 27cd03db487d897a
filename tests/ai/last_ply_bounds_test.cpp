// The bounds on one move's change of the counters hold for every move of many positions,
// crowded and edited ones among them.
#include <gtest/gtest.h>

#include <bit>

#include "ai/last_ply_bounds.h"
#include "support/random_positions.h"

namespace tulka::testing {
namespace {

TEST(LastPlyBoundsTest, NoMoveChangesTheCountersByMoreThanItsBounds) {
    int movesChecked = 0;
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        setUpRandomPosition(seed, seed % 2 == 0 ? 150 : 60);
        const Side s = game.sideToMove;
        const Side o = s ^ 1;
        for (const Move& move : boardMoves(s)) {
            const int mobilityBefore = game.moveCount[s] - game.moveCount[o];
            const int otherBefore = game.moveCount[o];
            const int ownBefore = game.moveCount[s];
            game.currentFrom = move.from;
            game.currentTo = move.to;
            makeMove();
            const int flips = std::popcount(static_cast<unsigned>(game.currentFlips));
            const bool jump = move.from != kNoSquare;
            const int gain = game.moveCount[s] - game.moveCount[o] - mobilityBefore;
            EXPECT_LE(gain, mobilityGainBound(flips, jump)) << "seed " << seed << " flips " << flips;
            EXPECT_GE(gain, -mobilityLossBound(jump)) << "seed " << seed << " flips " << flips;
            EXPECT_LE(otherBefore - game.moveCount[o], otherMovesLossBound(flips))
                << "seed " << seed << " flips " << flips;
            EXPECT_LE(ownBefore - game.moveCount[s], ownMovesLossBound(jump)) << "seed " << seed;
            unmakeMove();
            ++movesChecked;
        }
    }
    EXPECT_GT(movesChecked, 10000);
}

}  // namespace
}  // namespace tulka::testing

// The bounds on one move's change of the counters hold for every move of many positions,
// crowded and edited ones among them, and so do the game's search's bounds on a move two
// plies above the last.
#include <gtest/gtest.h>

#include <bit>

#include "ai/last_plies.h"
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

int exactValue(int d);

// Returns the value, for the side to move, of its move at d plies above the last, made on
// the board and taken back, as the game's search defines it.
int valueOfMove(Move move, int d) {
    const Side s = game.sideToMove;
    game.currentFrom = move.from;
    game.currentTo = move.to;
    makeMove();
    int v;
    if (d == 0 || (game.moveCount[kO] == 0 && game.moveCount[kX] == 0)) {
        v = lastPlyScore(game.pieceCount[s], game.pieceCount[s ^ 1], game.moveCount[s], game.moveCount[s ^ 1],
                         game.enclosedCount[s], game.enclosedCount[s ^ 1]) -
            kEvenScore;
    } else {
        game.sideToMove ^= 1;
        ++game.moveNumber;
        v = -exactValue(d - 1);
        --game.moveNumber;
        game.sideToMove ^= 1;
    }
    unmakeMove();
    return v;
}

// Returns the value of the position for the side to move at d plies above the last.
int exactValue(int d) {
    const Side s = game.sideToMove;
    const std::vector<Move> moves = boardMoves(s);
    if (moves.empty() && d == 0)
        return lastPlyScore(game.pieceCount[s], game.pieceCount[s ^ 1], game.moveCount[s],
                            game.moveCount[s ^ 1], game.enclosedCount[s], game.enclosedCount[s ^ 1]) -
               kEvenScore;
    if (moves.empty()) return valueOfMove(kPass, d);
    int best = -0x8000;
    for (const Move& move : moves) best = std::max(best, valueOfMove(move, d));
    return best;
}

TEST(LastPlyBoundsTest, NoMoveTwoPliesAboveTheLastScoresAboveItsCeiling) {
    int bounded = 0;
    for (std::uint32_t seed = 1; seed <= 80; ++seed) {
        setUpRandomPosition(seed, seed % 3 == 0 ? 150 : 50);
        game.phaseFlag = seed % 4 < 2;
        game.variantFlag = seed % 2;
        for (const Move& move : boardMoves(game.sideToMove)) {
            const int value = valueOfMove(move, 2);
            // Without a limit the first bound found is taken; at the value itself the
            // tighter ones are worked out too.
            for (int limit : {fast::kInfinity, value}) {
                fast::TwoAboveLast node;
                const int ceiling = fast::ceilingTwoAboveLast({move.from, move.to}, limit, node);
                if (ceiling == fast::kInfinity) continue;
                EXPECT_GE(ceiling, value) << "seed " << seed << " move " << int(move.from) << "-"
                                          << int(move.to) << " limit " << limit;
                ++bounded;
            }
        }
    }
    EXPECT_GT(bounded, 500);
}

}  // namespace
}  // namespace tulka::testing

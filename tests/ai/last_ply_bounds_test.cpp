// The bounds on one move's change of the counters hold for every move of many positions,
// crowded and edited ones among them, and so do the game's search's bounds on a move two
// plies above the last.
#include <gtest/gtest.h>

#include <bit>

#include "ai/last_plies.h"
#include "ai/last_ply_bounds.h"
#include "ai/search_record.h"
#include "ai/search_state.h"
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

// Each move's value comes from a full search below it, slow where the build is
// instrumented, so the sanitizer build checks fewer positions; twelve seeds still
// cover every mix of crowding, phase and variant the seeds pick.
#ifdef NDEBUG
constexpr std::uint32_t kCeilingSeeds = 80;
#else
constexpr std::uint32_t kCeilingSeeds = 12;
#endif

TEST(LastPlyBoundsTest, NoMoveTwoPliesAboveTheLastScoresAboveItsCeiling) {
    int bounded = 0;
    for (std::uint32_t seed = 1; seed <= kCeilingSeeds; ++seed) {
        setUpRandomPosition(seed, seed % 3 == 0 ? 150 : 50);
        searchRecord.phaseFlag = seed % 4 < 2;
        searchRecord.variantFlag = seed % 2;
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

struct WindowCase {
    const char* what;
    int below, above;  // the window (exact - below, exact + above)
};

// The last ply's node, bounding and counting its moves unmade, returns the exact value
// inside its window and a true bound on the side it fails, with and without a killer that
// cuts off first.
TEST(LastPlyBoundsTest, TheLastPlyFailsSoftOnTheRightSideOfTheExactValue) {
    const WindowCase windows[] = {
        {"the exact value inside", 1, 1},
        {"failing high by a piece", -300, 600},
        {"failing high by many pieces", -3000, 4000},
        {"failing low by a piece", 600, -300},
        {"failing low by many pieces", 4000, -3000},
    };
    constexpr int kPly = 1;
    int checked = 0;
    for (std::uint32_t seed = 1; seed <= 120; ++seed) {
        setUpRandomPosition(seed, seed % 3 == 0 ? 150 : 50);
        searchRecord.phaseFlag = seed % 4 < 2;
        searchRecord.variantFlag = seed % 2;
        const std::vector<Move> moves = boardMoves(game.sideToMove);
        if (moves.empty()) continue;
        const int exact = exactValue(0);
        for (const Move killer : {Move{kNoSquare, kNoSquare}, moves.front(), moves.back()}) {
            for (const WindowCase& w : windows) {
                const int alpha = exact - w.below;
                const int beta = exact + w.above;
                fast::self.killer[kPly][0] = killer;
                const int v = searchRecord.phaseFlag ? fast::lastPlyNodeWithEnclosed(alpha, beta, kPly)
                                                     : fast::lastPlyNodeWithoutEnclosed(alpha, beta, kPly);
                SCOPED_TRACE(::testing::Message() << "seed " << seed << " " << w.what << " killer "
                                                  << int(killer.from) << "-" << int(killer.to));
                if (v >= beta)
                    EXPECT_LE(v, exact);
                else if (v <= alpha)
                    EXPECT_GE(v, exact);
                else
                    EXPECT_EQ(v, exact);
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 1000);
}

}  // namespace
}  // namespace tulka::testing

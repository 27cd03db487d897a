// The position keys: the key the search works out before a move is the key of the
// position the move leaves, along random games with and without blocked cells.
#include <gtest/gtest.h>

#include <random>

#include "ai/zobrist.h"
#include "support/random_positions.h"

namespace tulka::testing {
namespace {

TEST(PositionKey, KeyAfterEachMoveIsTheKeyWorkedOutFromTheBoard) {
    int passes = 0;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        setUpRandomPosition(seed, 0);
        std::mt19937 rng(seed);
        for (;;) {
            const std::vector<Move> moves = legalMoves();
            if (moves.empty()) break;
            const PositionKey before = positionKey();
            for (const Move& move : moves) {
                game.currentFrom = move.from;
                game.currentTo = move.to;
                const PositionKey predicted = keyAfterMove(before, move);
                playMove();
                ASSERT_EQ(positionKey(), predicted) << "seed " << seed << " move " << game.moveNumber;
                takeBackMove();
                ASSERT_EQ(positionKey(), before) << "seed " << seed;
            }
            passes += moves[0].to == kPassSquare;
            playRandomMoves(rng, 1);
        }
    }
    EXPECT_GT(passes, 0);  // the games also went through passes
}

}  // namespace
}  // namespace tulka::testing

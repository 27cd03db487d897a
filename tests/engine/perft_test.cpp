// The move-tree count against a count that generates moves from the board alone.
#include <gtest/gtest.h>

#include "engine/perft.h"
#include "support/full_scan.h"
#include "support/position_setup.h"

namespace tulka::testing {
namespace {

TEST(Perft, StartPositionAgreesWithBoardGeneration) {
    const std::uint64_t expected[] = {24, 570, 16824, 492714};
    for (int depth = 1; depth <= 4; ++depth) {
        resetGame();
        const Snapshot before = takeSnapshot();
        const std::uint64_t counted = perft(depth);
        EXPECT_TRUE(recordEqualsApartFromMoves(before, 0, depth - 1)) << "perft " << depth;
        const std::uint64_t generated = scanPerft(depth);
        EXPECT_EQ(generated, counted) << "depth " << depth;
        EXPECT_EQ(expected[depth - 1], counted) << "depth " << depth;
    }
}

TEST(Perft, PassesAndTheEndOfTheGame) {
    // O is shut in and must pass; X then has its moves.
    resetGame();
    edit("clear oA1 xA2 xB1 xB2 xA3 xB3 xC1 xC2 xC3");
    for (int depth = 1; depth <= 3; ++depth) EXPECT_EQ(scanPerft(depth), perft(depth)) << depth;
    EXPECT_EQ(1u, perft(1));

    // Nobody can move: no move at all beyond depth 0.
    for (int square : kPlayableSquares)
        if (game.board[square] == kEmpty) blockCell(static_cast<Square>(square));
    EXPECT_EQ(1u, perft(0));
    EXPECT_EQ(0u, perft(1));
    EXPECT_EQ(0u, perft(3));
}

TEST(Perft, EditedPositionAgreesWithBoardGeneration) {
    resetGame();
    edit("#E5 #C3 #G7 oD6 xF4 -A1 xB2");
    for (int depth = 1; depth <= 3; ++depth) EXPECT_EQ(scanPerft(depth), perft(depth)) << depth;
}

}  // namespace
}  // namespace tulka::testing

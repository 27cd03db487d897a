// The board geometry, the start position and the piece operations' counters.
#include <gtest/gtest.h>

#include <string>

#include "engine/board.h"
#include "engine/cell_masks.h"
#include "engine/pieces.h"
#include "support/full_scan.h"
#include "support/position_setup.h"

namespace tulka::testing {
namespace {

class Board : public ::testing::Test {
  protected:
    void SetUp() override { resetGame(); }
};

TEST(BoardGeometry, PlayableCellsFormTheHexagon) {
    struct Row {
        char letter;
        int firstDigit;
        int lastDigit;
    };
    const Row rows[] = {{'A', 1, 5}, {'B', 1, 6}, {'C', 1, 7}, {'D', 1, 8}, {'E', 1, 9},
                        {'F', 2, 9}, {'G', 3, 9}, {'H', 4, 9}, {'I', 5, 9}};
    int playable = 0;
    for (int square = 0; square < kBoardCells; ++square) playable += isPlayable(square);
    EXPECT_EQ(61, playable);
    for (const Row& row : rows) {
        for (int digit = 0; digit <= 10; ++digit) {
            const int square = 22 + 10 * (row.letter - 'A') + digit - 1;
            EXPECT_EQ(digit >= row.firstDigit && digit <= row.lastDigit, isPlayable(square))
                << row.letter << digit;
        }
    }
}

TEST(BoardGeometry, SquareNames) {
    const std::pair<Square, const char*> names[] = {
        {0, "  "},  {1, "--"},  {21, "--"}, {22, "A1"},  {26, "A5"},
        {62, "E1"}, {66, "E5"}, {70, "E9"}, {106, "I5"}, {110, "I9"},
    };
    for (const auto& [square, name] : names) {
        const auto chars = squareName(square);
        EXPECT_EQ(name, std::string(chars.begin(), chars.end())) << int{square};
        if (square >= kFirstSquare) {
            EXPECT_EQ(square, squareNamed(name)) << name;
        }
    }
    for (Square square : kCellSquare)
        EXPECT_EQ(square, squareNamed(squareName(square).data())) << int{square};
}

TEST_F(Board, StartPosition) {
    const std::pair<const char*, CellValue> pieces[] = {
        {"A1", kOPiece}, {"E9", kOPiece}, {"I5", kOPiece}, {"A5", kXPiece}, {"E1", kXPiece}, {"I9", kXPiece},
    };
    for (const auto& [name, value] : pieces) EXPECT_EQ(value, game.board[squareNamed(name)]) << name;
    int empty = 0;
    for (int square = 0; square < kBoardCells; ++square) {
        if (isPlayable(square))
            empty += game.board[square] == kEmpty;
        else
            EXPECT_EQ(kOffBoard, game.board[square]) << square;
    }
    EXPECT_EQ(55, empty);
    for (Side side : {kO, kX}) {
        EXPECT_EQ(3, game.pieceCount[side]);
        EXPECT_EQ(0, game.enclosedCount[side]);
        EXPECT_EQ(24, game.moveCount[side]);
    }
    EXPECT_EQ(0, game.blockedCount);
    EXPECT_EQ(6, game.openNeighbourCount[squareNamed("E5")]);
    EXPECT_EQ(3, game.openNeighbourCount[squareNamed("A1")]);
    EXPECT_EQ(kO, game.sideToMove);
    EXPECT_EQ(0, game.moveNumber);
    EXPECT_TRUE(countersMatchBoard());
}

TEST_F(Board, EveryPieceOperationIsUndoneByItsInverse) {
    edit("#C3 #G5 xD4 oF6");
    for (int square : kPlayableSquares) {
        const Square s = static_cast<Square>(square);
        const Snapshot before = takeSnapshot();
        const CellValue v = game.board[s];
        if (v == kEmpty) {
            for (Side side : {kO, kX}) {
                placePiece(side, s);
                ASSERT_TRUE(countersMatchBoard()) << "place on " << entryName("", nullptr, s);
                removePiece(side, s);
                ASSERT_TRUE(recordEquals(before)) << "place and remove on " << entryName("", nullptr, s);
            }
        } else if (v != kBlocked) {
            const Side owner = static_cast<Side>(v - 1);
            flipPiece(owner ^ 1, s);
            ASSERT_TRUE(countersMatchBoard()) << "flip on " << entryName("", nullptr, s);
            flipPiece(owner, s);
            ASSERT_TRUE(recordEquals(before)) << "flip twice on " << entryName("", nullptr, s);
            removePiece(owner, s);
            ASSERT_TRUE(countersMatchBoard()) << "remove on " << entryName("", nullptr, s);
            placePiece(owner, s);
            ASSERT_TRUE(recordEquals(before)) << "remove and place on " << entryName("", nullptr, s);
        }
    }
}

// Enclosure and move counting in the corners and the middle, reached by different orders.
TEST_F(Board, EnclosedAndMoveCounts) {
    struct Case {
        const char* script;
        int enclosedO;
        int enclosedX;
    };
    const Case cases[] = {
        // A piece put into a corner whose three neighbours are filled is enclosed at once.
        {"clear xA2 xB1 xB2 oA1", 1, 0},
        // Filling the last open neighbour with the other side's piece encloses it.
        {"clear oA1 xA2 xB1 xB2", 1, 0},
        // Flipping an enclosed piece moves the unit to the other side.
        {"clear oA1 xA2 xB1 xB2 ~A1", 0, 1},
        // Emptying a neighbour frees it again.
        {"clear oA1 xA2 xB1 xB2 -B2", 0, 0},
        // A blocked neighbour counts as open, whenever it was blocked.
        {"clear oA1 xA2 xB1 #B2", 0, 0},
        {"clear #B2 xA2 xB1 oA1", 0, 0},
        {"clear oA1 xA2 xB1 #B2 -B2 xB2", 1, 0},
        // A middle piece needs all six neighbours filled; pieces of both sides count.
        {"clear oE5 xD4 xD5 xE4 xE6 xF5", 0, 0},
        {"clear oE5 xD4 xD5 xE4 xE6 xF5 oF6", 1, 0},
        {"clear xD4 xD5 xE4 xE6 xF5 oF6 oE5 ~E5", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        resetGame();
        edit(c.script);
        EXPECT_EQ(c.enclosedO, game.enclosedCount[kO]);
        EXPECT_EQ(c.enclosedX, game.enclosedCount[kX]);
        EXPECT_TRUE(countersMatchBoard());
        EXPECT_EQ(generateMoves(kO).size(), game.moveCount[kO]);
        EXPECT_EQ(generateMoves(kX).size(), game.moveCount[kX]);
    }
}

TEST_F(Board, ACellNextToBothSidesIsOneGrowDestinationOfEach) {
    edit("clear oE4 xE6");
    const std::uint8_t movesO = game.moveCount[kO];
    const std::uint8_t movesX = game.moveCount[kX];
    blockCell(squareNamed("E5"));  // takes away exactly the moves into E5: one grow each, no jump
    EXPECT_EQ(movesO - 1, game.moveCount[kO]);
    EXPECT_EQ(movesX - 1, game.moveCount[kX]);
    EXPECT_TRUE(countersMatchBoard());
    unblockCell(squareNamed("E5"));
    EXPECT_EQ(movesO, game.moveCount[kO]);
    EXPECT_EQ(movesX, game.moveCount[kX]);
}

TEST_F(Board, BlockingTakesAwayTheGrowAndTheJumpsIntoACell) {
    // One O piece next to F5 and two in its second ring; no X piece near.
    edit("clear oF4 oD5 oH5");
    const std::uint8_t movesO = game.moveCount[kO];
    edit("#F5");
    EXPECT_EQ(movesO - 3, game.moveCount[kO]);
    EXPECT_EQ(0, game.moveCount[kX]);
    EXPECT_TRUE(countersMatchBoard());
    edit("-F5");
    EXPECT_EQ(movesO, game.moveCount[kO]);
    EXPECT_TRUE(countersMatchBoard());
}

}  // namespace
}  // namespace tulka::testing

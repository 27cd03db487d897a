// Scores of positions that are not searched further: finished games, the won and lost
// shortcuts, and the static terms with the phase and variant flags.
#include <gtest/gtest.h>

#include <string>

#include "ai/search_record.h"
#include "ai/think.h"
#include "support/random_positions.h"

namespace tulka::testing {
namespace {

// Growing to B2 leaves O with 4 pieces to 3 and 33 moves to 24, so the score is 0x8000 for even,
// plus 0x100 for the piece and 9 for the moves. The phase flag is 0, so both variants must agree.
TEST(EvaluationTest, GrowToB2FromTheStartScores8109) {
    resetGame();
    game.currentFrom = kNoSquare;
    game.currentTo = 33;  // B2
    makeMove();
    EXPECT_EQ(game.pieceCount[kO], 4);
    EXPECT_EQ(game.moveCount[kO], 33);
    EXPECT_EQ(game.pieceCount[kX], 3);
    EXPECT_EQ(game.moveCount[kX], 24);
    searchRecord.remainingDepth = 0;
    for (std::uint8_t variant : {0, 1}) {
        searchRecord.phaseFlag = 0;
        searchRecord.variantFlag = variant;
        EXPECT_EQ(scoreAfterMove(0, 0), 0x8109) << "variant " << int(variant);
    }
}

// The arrays are indexed by side, O first, whoever moves; the expected score is in the mover's
// view.
struct CounterCase {
    const char* what;
    Side mover;
    std::uint8_t pieces[2];
    std::uint8_t moves[2];
    std::uint8_t enclosed[2];
    std::uint8_t blocked;
    std::uint8_t phase;
    std::uint8_t variant;
    Score expected;
};

// The static score reads only the counters and the flags, so they are set directly.
TEST(EvaluationTest, ScoresFromTheCounters) {
    // Undecided positions score 0x8000 plus 0x100 per piece of margin plus the difference in
    // moves: 3 to 4 pieces and 24 to 33 moves give 0x7EF7 in X's view. Won and lost ones score
    // 0xFFC0 and 0x0040 plus the piece margin, so five ahead is 0xFFC5, five behind 0x003B, and a
    // shortcut win while three behind 0xFFBD.
    const CounterCase cases[] = {
        {"finished, won by 5", kO, {33, 28}, {0, 0}, {0, 0}, 0, 0, 0, 0xFFC5},
        {"finished, lost by 5", kX, {33, 28}, {0, 0}, {0, 0}, 0, 0, 0, 0x003B},
        {"finished, drawn", kO, {30, 30}, {0, 0}, {4, 4}, 1, 1, 0, 0x8000},
        {"other side stuck: won with a margin of -3", kO, {7, 10}, {5, 0}, {0, 0}, 0, 0, 0, 0xFFBD},
        {"both stuck: finished, lost by 3", kO, {7, 10}, {0, 0}, {0, 0}, 0, 0, 0, 0x003D},
        {"mover stuck: lost with a margin of 3", kO, {10, 7}, {0, 5}, {0, 0}, 0, 0, 0, 0x0043},
        {"other side stuck, holding half the free cells", kO, {20, 31}, {5, 0}, {0, 0}, 0, 0, 0, 0x7505},
        {"blocked cells are not free cells", kO, {7, 10}, {5, 0}, {0, 0}, 41, 0, 0, 0x7D05},
        {"a piece of margin outweighs 130 moves", kO, {5, 4}, {10, 140}, {0, 0}, 0, 0, 0, 0x807E},
        {"mobility alone", kO, {4, 4}, {140, 10}, {0, 0}, 0, 0, 0, 0x8082},
        {"X's view", kX, {4, 3}, {33, 24}, {0, 0}, 0, 0, 0, 0x7EF7},
        {"phase 0 ignores the variant", kO, {20, 18}, {30, 25}, {3, 1}, 0, 0, 1, 0x8205},
        {"phase 1, variant 0: enclosed pieces join the margin",
         kO,
         {20, 18},
         {30, 25},
         {3, 1},
         0,
         1,
         0,
         0x8405},
        {"phase 1, variant 1: enclosed pieces as the low term",
         kO,
         {20, 18},
         {30, 25},
         {3, 1},
         0,
         1,
         1,
         0x8202},
    };
    for (const CounterCase& c : cases) {
        resetGame();
        game.sideToMove = c.mover;
        for (Side side : {kO, kX}) {
            game.pieceCount[side] = c.pieces[side];
            game.moveCount[side] = c.moves[side];
            game.enclosedCount[side] = c.enclosed[side];
        }
        // Blocked cells shrink the board the shortcut measures against: with 41 of 61 blocked, 20
        // are free and X's 10 are half of them, so 7 to 10 pieces scores 0x7D05 instead of the
        // 0xFFBD it gets on an open board.
        game.blockedCount = c.blocked;
        searchRecord.phaseFlag = c.phase;
        // In phase 1, with 20 to 18 pieces, 3 to 1 enclosed and 30 to 25 moves, variant 0 adds the
        // enclosed pieces to the margin, 4 * 0x100 + 5, while variant 1 puts them in place of the
        // moves, 2 * 0x100 + 2.
        searchRecord.variantFlag = c.variant;
        searchRecord.remainingDepth = 0;
        EXPECT_EQ(scoreAfterMove(0, 0), c.expected) << c.what;
    }
}

// Returns a full board: the given number of O pieces first, then X pieces, then blocked cells.
std::string fullBoard(int oPieces, int xPieces) {
    std::string cells(oPieces, 'o');
    cells += std::string(xPieces, 'x');
    // The two counts together must not pass 61, or this length turns negative; 30 and 30 leave one
    // blocked cell, which is what allows a draw on a full board.
    cells += std::string(61 - oPieces - xPieces, '#');
    return cells;
}

struct FinishedCase {
    int oPieces;
    int xPieces;
    Side toMove;
    Score forO;  // the score of the finished game in O's view, at every depth
};

// With neither side able to move, every level passes and scores the finished game.
TEST(EvaluationTest, FinishedGamesScoreTheSameAtEveryDepth) {
    const FinishedCase cases[] = {
        {30, 30, kO, 0x8000}, {30, 30, kX, 0x8000}, {33, 28, kO, 0xFFC5},
        {33, 28, kX, 0xFFC5}, {28, 33, kO, 0x003B},
    };
    for (const FinishedCase& c : cases) {
        for (std::uint8_t level = 1; level <= 4; ++level) {
            setUpDiagram(fullBoard(c.oPieces, c.xPieces).c_str(), c.toMove);
            ASSERT_EQ(game.moveCount[kO] + game.moveCount[kX], 0);
            searchRecord.remainingDepth = static_cast<std::uint8_t>(level - 1);
            const Score direct = scoreAfterMove(0, 0);
            think(level);
            // Scores are in the view of the side to move, so X's are negated to compare; in 16
            // bits 0xFFC5 becomes 0x003B and the draw 0x8000 stays itself.
            const Score forO =
                c.toMove == kX ? static_cast<Score>(-searchRecord.thinkScore) : searchRecord.thinkScore;
            SCOPED_TRACE(::testing::Message() << c.oPieces << "/" << c.xPieces << " level " << int(level));
            EXPECT_EQ(direct, c.toMove == kX ? static_cast<Score>(-c.forO) : c.forO);
            EXPECT_EQ(forO, c.forO);
            EXPECT_EQ(game.currentFrom, kNoSquare);
            EXPECT_EQ(game.currentTo, kPassSquare);
        }
    }
}

}  // namespace
}  // namespace tulka::testing

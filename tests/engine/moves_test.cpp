// Making and taking back grow moves, jumps, captures and passes.
#include <gtest/gtest.h>

#include <string>

#include "engine/board.h"
#include "engine/moves.h"
#include "support/full_scan.h"
#include "support/position_setup.h"

namespace tulka::testing {
namespace {

// Drives the make and unmake routines from a table of edited positions, then checks the turn
// handling and the legality rules. Each case is set up by edits, made with makeMove() through
// game.currentFrom and game.currentTo, compared with the expected capture bits, history slot and
// board, and taken back. Boards are compared as text that describeBoard() builds. Everything works
// on the one global game, so each test resets it before setting up its position.
struct MoveCase {
    const char* name;
    const char* script;  // edits of the start position, see edit()
    const char* from;    // "" for a grow move or a pass
    const char* to;      // "--" for a pass
    std::uint8_t flips;
    const char* boardAfter;  // the pieces the move leaves, by side, e.g. "oA1 xE5"; "" skips
};

// In flips each captured neighbour sets one bit: 1 up-left, 2 up-right, 4 left, 8 down-right, 16
// down-left, 32 right. A jump to E5 that captures all six gives 63.
const MoveCase kMoveCases[] = {
    {"grow from the start", "", "", "B2", 0, nullptr},
    {"jump from the start", "", "A1", "C3", 0, nullptr},
    {"grow next to both sides captures", "clear oE4 xE6 oE7", "", "E5", 32, "oE4 oE5 oE6 oE7"},
    {"jump captures all six", "clear oC3 xD4 xD5 xE4 xE6 xF5 xF6", "C3", "E5", 63,
     "oE5 oD4 oD5 oE4 oE6 oF5 oF6"},
    {"jump captures up-left only", "clear oC3 xD4", "C3", "E5", 1, "oE5 oD4"},
    {"jump captures up-right only", "clear oC3 xD5", "C3", "E5", 2, "oE5 oD5"},
    {"jump captures left only", "clear oC3 xE4", "C3", "E5", 4, "oE5 oE4"},
    {"jump captures down-right only", "clear oC3 xF6", "C3", "E5", 8, "oE5 oF6"},
    {"jump captures down-left only", "clear oC3 xF5", "C3", "E5", 16, "oE5 oF5"},
    {"jump captures right only", "clear oC3 xE6", "C3", "E5", 32, "oE5 oE6"},
    {"jump leaves own and blocked neighbours", "clear oC3 oD4 #D5 xG7", "C3", "E5", 0, "oD4 oE5 xG7"},
    {"forced pass", "clear oA1 xA2 xB1 xB2 xA3 xB3 xC1 xC2 xC3", "", "--", 0, nullptr},
};

// Returns the board described by a list of pieces on an otherwise empty playable board,
// keeping the cells that are blocked now.
std::string describeBoard() {
    std::string text;
    // Walking the cells in one fixed order makes equal boards give equal text, whatever order the
    // pieces were listed in.
    for (int square : kPlayableSquares) {
        const CellValue v = game.board[square];
        if (v != kOPiece && v != kXPiece) continue;
        if (!text.empty()) text += ' ';
        text += v == kOPiece ? 'o' : 'x';
        text += nameOf(static_cast<Square>(square));
    }
    return text;
}

// Returns the board text of a piece list in board order, for comparison with describeBoard().
std::string sortedPieces(const char* pieces) {
    // This overwrites the global game, so call it before setting up the position under test.
    resetGame();
    edit(std::string("clear ") + pieces);
    return describeBoard();
}

TEST(MakeMove, RecordsAndCapturesAndUnmakeRestoresTheRecord) {
    for (const MoveCase& c : kMoveCases) {
        SCOPED_TRACE(c.name);
        const std::string expectedBoard = c.boardAfter ? sortedPieces(c.boardAfter) : "";
        resetGame();
        edit(c.script);
        // A pass case must leave O without a move, and any other case must leave it at least one.
        ASSERT_EQ(c.to[0] == '-', game.moveCount[kO] == 0) << "set-up";
        game.moveNumber = 5;  // any slot; the move must land in it
        const Snapshot before = takeSnapshot();

        game.currentFrom = squareOf(c.from);
        game.currentTo = squareOf(c.to);
        makeMove();
        EXPECT_EQ(c.flips, game.currentFlips);
        EXPECT_EQ(squareOf(c.from), game.historyFrom[5]);
        EXPECT_EQ(squareOf(c.to), game.historyTo[5]);
        EXPECT_EQ(c.flips, game.historyFlips[5]);
        // makeMove() leaves the move number and the turn alone; playMove() is what advances them.
        EXPECT_EQ(5, game.moveNumber);
        EXPECT_EQ(kO, game.sideToMove);
        EXPECT_TRUE(countersMatchBoard());
        if (c.boardAfter) {
            EXPECT_EQ(expectedBoard, describeBoard());
        }
        if (game.currentTo == kPassSquare) {
            EXPECT_TRUE(recordEqualsApartFromMoves(before, 5, 5));  // a pass changes nothing else
        }

        // Without this, the values left by makeMove() would satisfy the checks below even if
        // unmakeMove() restored nothing.
        game.currentFrom = game.currentTo = game.currentFlips = 0xEE;  // unmake reads the slot
        unmakeMove();
        EXPECT_EQ(squareOf(c.from), game.currentFrom);
        EXPECT_EQ(squareOf(c.to), game.currentTo);
        EXPECT_EQ(c.flips, game.currentFlips);
        EXPECT_TRUE(recordEqualsApartFromMoves(before, 5, 5));
    }
}

TEST(MakeMove, PlayAndTakeBackKeepTheTurnAndTheMoveNumber) {
    resetGame();
    game.currentFrom = kNoSquare;
    game.currentTo = squareNamed("B2");
    playMove();
    EXPECT_EQ(1, game.moveNumber);
    EXPECT_EQ(kX, game.sideToMove);
    takeBackMove();
    EXPECT_EQ(0, game.moveNumber);
    EXPECT_EQ(kO, game.sideToMove);
    EXPECT_EQ(kEmpty, game.board[squareNamed("B2")]);
}

TEST(MoveRules, Legality) {
    resetGame();
    // The blocked B3 is what makes the jump A1-B3 illegal.
    edit("#B3");
    struct Case {
        const char* from;
        const char* to;
        bool legal;
    };
    // O is to move. C3 has no O piece beside it to grow from, A1-B2 is too short for a jump, A5
    // holds an X piece, and a pass is refused while O can move.
    const Case cases[] = {
        {"", "B2", true},   {"", "C3", false},   {"", "A1", false},   {"", "A2", true},
        {"A1", "C3", true}, {"A1", "B3", false}, {"A1", "B2", false}, {"A5", "A3", false},
        {"A1", "A3", true}, {"E9", "G9", true},  {"", "--", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.legal, isLegalMove(squareOf(c.from), squareOf(c.to))) << c.from << "-" << c.to;
    }
    // Playable squares run from 22 (A1) to 110 (I9), so 0 and 120 lie outside them.
    EXPECT_FALSE(isLegalMove(kNoSquare, 0));
    EXPECT_FALSE(isLegalMove(kNoSquare, 120));
    EXPECT_FALSE(mustPass());
    EXPECT_FALSE(isGameOver());
}

TEST(MoveRules, PassOnlyWhenForcedAndGameOverWhenNeitherCanMove) {
    resetGame();
    // Takes the forced pass from the end of the table, so that case must stay last.
    edit(kMoveCases[std::size(kMoveCases) - 1].script);
    EXPECT_TRUE(mustPass());
    EXPECT_TRUE(isLegalMove(kNoSquare, kPassSquare));
    // A pass is legal only without a source square.
    EXPECT_FALSE(isLegalMove(squareNamed("A1"), kPassSquare));
    EXPECT_FALSE(isGameOver());

    resetGame();
    edit("clear oA1 xA2 xB1 xB2 xA3 xB3 xC1 xC2 xC3");
    // O is already shut in; blocking every empty cell leaves X no destination either.
    for (int square : kPlayableSquares)
        if (game.board[square] == kEmpty) blockCell(static_cast<Square>(square));
    EXPECT_TRUE(isGameOver());
    EXPECT_FALSE(mustPass());
    // With neither side able to move, the game is over and a pass is no longer legal.
    EXPECT_FALSE(isLegalMove(kNoSquare, kPassSquare));
}

}  // namespace
}  // namespace tulka::testing

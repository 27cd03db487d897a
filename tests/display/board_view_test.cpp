// The board read at a glance: the marks behind the cells, and the views a window
// larger than 80x25 shows in its extra room.
#include <string>

#include "ai/think.h"
#include "display/board_marks.h"
#include "display/colour_setting.h"
#include "display/wide_view.h"
#include "engine/move_text.h"
#include "game/scripted_game.h"
#include "game/squares.h"
#include "support/shuttle_game.h"

namespace tulka::testing {
namespace {

using BoardView = GameTest;

int columnOf(Square square) { return 2 * ((square - 22) % 10) - (square - 22) / 10 + 6; }
int rowOf(Square square) { return (square - 22) / 10 + 2; }
int backgroundAt(Square square) { return memory_console::attributeAt(columnOf(square), rowOf(square)) >> 4; }

std::string boardRows() {
    std::string rows;
    for (int row = 1; row <= 12; ++row) rows += memory_console::rowText(row) + "\n";
    return rows;
}

// O jumps A1-C3; X then selects E1 and the keys run out while it is selected.
TEST_F(BoardView, MarksShowTheLastMoveTheSelectionAndItsTargets) {
    KeyScript script;
    script.move(A1, C3);
    script.at(E1, kKeyEnter);
    runScript();
    ASSERT_EQ(game.moveNumber, 1);
    const struct {
        Square square;
        int background;
    } cases[] = {
        {A1, kLastMoveBackground},
        {C3, kLastMoveBackground},
        {E1, kSelectedBackground},
        {E2, kGrowBackground},
        {D1, kGrowBackground},
        {E3, kJumpBackground},
        {squareNamed("F3"), kJumpBackground},
        {squareNamed("G3"), kJumpBackground},
        {A5, kNoMark},
        {E5, kNoMark},
        {B2, kNoMark},
    };
    for (const auto& [square, background] : cases)
        EXPECT_EQ(backgroundAt(square), background) << squareName(square).data();
    // The characters stay those of an unmarked board: the marks are colours only.
    const std::string marked = boardRows();
    drawBoardMarks(kNoSquare);
    for (int square = kFirstSquare; square <= kLastSquare; ++square) {
        if (isPlayable(square) && markOf(static_cast<Square>(square), kNoSquare) == kNoMark) {
            EXPECT_EQ(backgroundAt(static_cast<Square>(square)), kNoMark);
        }
    }
    EXPECT_EQ(boardRows(), marked);
}

TEST_F(BoardView, MarksFollowTheGame) {
    // A grow marks its destination only; cancelling a selection takes its marks away.
    KeyScript script;
    script.move(E9, E8);
    script.at(E1, kKeyEnter);
    script.press({kKeyEnter});
    runScript();
    EXPECT_EQ(backgroundAt(E8), kLastMoveBackground);
    EXPECT_EQ(backgroundAt(E9), kNoMark);
    EXPECT_EQ(backgroundAt(E1), kNoMark);
    EXPECT_EQ(backgroundAt(E2), kNoMark);
    // A step back leaves no last move at move 0.
    memory_console::pushKey(kKeyCtrlLeft);
    runScript();
    EXPECT_EQ(backgroundAt(E8), kNoMark);
}

// Runs the queued keys and checks rows 14 to 24: the map and the hint's analysis, or blanks.
void expectViewsBelow(bool shown) {
    runScript();
    if (!shown) {
        for (int row = 13; row <= 24; ++row)
            EXPECT_EQ(memory_console::rowText(row), std::string(80, ' ')) << row;
        return;
    }
    EXPECT_EQ(memory_console::textAt(1, 14, 6), "Cells:");
    EXPECT_EQ(memory_console::textAt(1, 19, 2), "E1");
    EXPECT_EQ(memory_console::textAt(33, 19, 2), "E9");
    EXPECT_EQ(memory_console::textAt(41, 14, 26), "Analysis, in pieces for O:");
    EXPECT_EQ(memory_console::textAt(41, 16, 9), "    1  B2");
    EXPECT_EQ(memory_console::rowText(13), std::string(80, ' '));
    for (int row = 1; row <= 24; ++row) EXPECT_EQ(memory_console::textAt(81, row, 20), std::string(20, ' '));
}

TEST(PiecesText, ScoresReadInPiecesForTheSideToMove) {
    const struct {
        Score score;
        const char* text;
    } cases[] = {
        {0x8000, "+0.00"},  {0x8109, "+1.04"},  {0x7F00, "-1.00"},   {0x7E80, "-1.50"},
        {0xFFC5, "won +5"}, {0xFFBD, "won -3"}, {0x003B, "lost -5"}, {0x0043, "lost +3"},
    };
    for (const auto& [score, text] : cases) EXPECT_STREQ(piecesText(score).data(), text) << score;
}

// Runs O's think at level 3 from the start in a window of the size, and returns rows 1 to 12.
std::string afterComputerMove(int columns, int rows) {
    startFreshGame();
    memory_console::setWindowSize(columns, rows);
    forgetThinkAnalysis();
    memory_console::pushKeys({'3', kKeySpace});
    runScript();
    std::string text;
    for (int row = 1; row <= 12; ++row) text += memory_console::textAt(1, row, 80) + "\n";
    return text;
}

TEST(WideWindow, ShowsTheNamesTheAnalysisAndTheMovesBesideTheSameBoard) {
    const std::string narrow = afterComputerMove(80, 25);
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(memory_console::textAt(81, row, 40), std::string(40, ' '));
    const std::string wide = afterComputerMove(120, 40);
    EXPECT_EQ(wide, narrow);
    ASSERT_EQ(game.moveNumber, 1);
    // The map: every name where the board's cell stands, rows aligned with the board's.
    EXPECT_EQ(memory_console::textAt(82, 6, 2), "E1");
    EXPECT_EQ(memory_console::textAt(114, 6, 2), "E9");
    EXPECT_EQ(memory_console::textAt(90, 2, 2), "A1");
    EXPECT_EQ(memory_console::textAt(106, 10, 2), "I9");
    // The analysis of O's think, each depth in its row.
    const int count = thinkState.iterationCount;
    ASSERT_EQ(count, 3);
    EXPECT_EQ(memory_console::textAt(82, 12, 26), "Analysis, in pieces for O:");
    for (int k = 0; k < count; ++k) {
        const IterationResult& it = thinkState.iterations[k];
        char line[40];
        std::snprintf(line, sizeof line, "%5d  %-5s  %s", k + 1, moveWord(moveText(Move{it.from, it.to})),
                      piecesText(it.score).data());
        EXPECT_EQ(memory_console::textAt(82, 14 + k, static_cast<int>(std::strlen(line))), line) << k;
    }
    // The moves, numbered as a saved game numbers them.
    EXPECT_EQ(memory_console::textAt(82, 24, 6), "Moves ");
    const std::string first = moveText(Move{game.historyFrom[0], game.historyTo[0]}).data();
    EXPECT_EQ(memory_console::textAt(82, 25, 10), "   1 " + first);
}

// However long the game, the moves view shows the move just made, on its last row.
TEST_F(BoardView, MovesViewScrollsToTheMoveJustMade) {
    const struct {
        int columns, rows, moves;
    } cases[] = {{120, 40, 100}, {120, 40, 49}, {120, 30, 37}, {200, 30, 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.columns << "x" << c.rows << ", " << c.moves << " moves");
        startFreshGame();
        for (int n = 0; n < c.moves; ++n) {
            const Move move = shuttleMove(n);
            game.currentFrom = move.from;
            game.currentTo = move.to;
            playMove();
        }
        memory_console::setWindowSize(c.columns, c.rows);
        drawWideViews();
        char last[16];
        std::snprintf(last, sizeof last, "%4d %s", c.moves, kShuttleCycle[(c.moves - 1) % 4]);
        int shownAt = 0;
        for (int row = 1; row <= c.rows; ++row)
            if (memory_console::textAt(81, row, c.columns - 80).find(last) != std::string::npos)
                shownAt = row;
        EXPECT_NE(shownAt, 0) << last;
        for (int row = shownAt + 1; row <= c.rows && shownAt != 0; ++row)
            EXPECT_EQ(memory_console::textAt(81, row, c.columns - 80), std::string(c.columns - 80, ' '))
                << row;
    }
}

// In an 80x24 window v puts the names and the analysis below the board; the legend
// takes the rows while it shows, and gives them back.
TEST_F(BoardView, VKeyShowsTheViewsBelowTheBoardWhereTheLegendIsNot) {
    memory_console::setWindowSize(80, 24);
    forgetThinkAnalysis();
    memory_console::pushKeys({'2', 'h'});
    memory_console::pushKeyWhenWaitedFor('v');  // once the hint's think is done
    expectViewsBelow(true);
    memory_console::pushKey(kKeyF1);
    runScript();
    EXPECT_EQ(memory_console::textAt(1, 14, 11), "Cursor keys");
    memory_console::pushKey(kKeyF1);
    expectViewsBelow(true);
    memory_console::pushKey('v');
    expectViewsBelow(false);
}

TEST_F(BoardView, ColoursKeyTurnsTheTerminalsOwnColoursOnAndOff) {
    setTerminalColours(false);
    memory_console::pushKey('c');
    runScript();
    EXPECT_TRUE(memory_console::terminalColoursUsed());
    EXPECT_EQ(memory_console::textAt(57, 7, 24), "Blink: on, own colours  ");
    memory_console::pushKey('c');
    runScript();
    EXPECT_FALSE(memory_console::terminalColoursUsed());
    EXPECT_EQ(memory_console::textAt(57, 7, 24), "Blink moves: on         ");
}

}  // namespace
}  // namespace tulka::testing

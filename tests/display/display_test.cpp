// The board and status panel on the in-memory screen, and the two signals.
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/memory_console.h"
#include "display/display.h"
#include "engine/board.h"
#include "engine/moves.h"
#include "support/full_scan.h"
#include "support/position_setup.h"

namespace tulka::testing {
namespace {
namespace screen = tulka::memory_console;

// Each test starts from a blank light grey screen, a virtual clock at 0 and the start position.
class Display : public ::testing::Test {
  protected:
    void SetUp() override {
        screen::reset();
        resetGame();
    }
};

struct ScreenCell {
    char character = ' ';
    std::uint8_t attribute = kLightGrey;
};

// The 80x25 screen a test expects, 1-based like the console.
struct ExpectedScreen {
    // Index 0 is unused in both directions. A cell no test writes expects a light grey blank, as
    // reset() leaves it, so stray output fails the comparison too.
    ScreenCell cells[kScreenRows + 1][kScreenColumns + 1];

    // Later writes replace earlier ones, so a test lays down a background and then the fields over
    // it. Nothing is clipped: the text must end by column 80.
    void write(int column, int row, const std::string& text, std::uint8_t colour) {
        for (char c : text) cells[row][column++] = {c, colour};
    }
};

// Returns success when every cell of the rows shows the expected character and attribute.
::testing::AssertionResult screenMatches(const ExpectedScreen& expected, int firstRow, int lastRow) {
    for (int row = firstRow; row <= lastRow; ++row)
        for (int column = 1; column <= kScreenColumns; ++column) {
            // The first difference ends the comparison. Attributes are converted to int for the
            // message because a std::uint8_t would be streamed as a character.
            const ScreenCell& cell = expected.cells[row][column];
            if (screen::charAt(column, row) != cell.character ||
                screen::attributeAt(column, row) != cell.attribute)
                return ::testing::AssertionFailure()
                       << "column " << column << " row " << row << " shows '" << screen::charAt(column, row)
                       << "' in " << int{screen::attributeAt(column, row)} << ", expected '" << cell.character
                       << "' in " << int{cell.attribute};
        }
    return ::testing::AssertionSuccess();
}

// Returns the screen column and row of a square's glyph.
std::pair<int, int> glyphPosition(const char* name) {
    // locateCell() answers through the shared screenState, so calling this also changes the cell
    // that a following drawCell() or drawBrackets() works on.
    locateCell(squareNamed(name));
    return {screenState.cellColumn, screenState.cellRow};
}

// Writes 'Z' over a stretch of a row, to show what a later drawing covers.
void fillRow(int row, int firstColumn, int lastColumn) {
    // putChar() takes the current text colour, and the callers expect these cells to be light
    // grey.
    moveCursor(firstColumn, row);
    for (int column = firstColumn; column <= lastColumn; ++column) putChar('Z');
}

TEST_F(Display, StartScreenCellByCell) {
    drawScreen();
    // Everything right of the board but the title, so the panel's blanks show as drawn.
    ExpectedScreen expected;
    for (int row = 1; row <= 10; ++row) {
        const int last = row == 1 ? 32 : kScreenColumns;
        fillRow(row, 20, last);
        expected.write(20, row, std::string(last - 19, 'Z'), kLightGrey);
    }
    // Only the status is drawn over the Z's, so a Z still expected afterwards marks a column the
    // panel must leave alone, such as 31 and 32 in row 4.
    drawStatus();

    expected.write(33, 1, "TULKA 1.5", kDarkGrey);
    // Board rows: screen row, first glyph column, number of cells.
    const int boardRows[9][3] = {{2, 6, 5}, {3, 5, 6}, {4, 4, 7}, {5, 3, 8}, {6, 2, 9},
                                 {7, 3, 8}, {8, 4, 7}, {9, 5, 6}, {10, 6, 5}};
    // Glyphs stand two columns apart: row 2 has its five cells at 6, 8, 10, 12 and 14. The six
    // pieces written next replace dots.
    for (const auto& [row, first, cells] : boardRows)
        for (int i = 0; i < cells; ++i) expected.write(first + 2 * i, row, ".", kDarkGrey);
    for (const auto& [column, row] : {std::pair{6, 2}, {18, 6}, {6, 10}})
        expected.write(column, row, "o", kLightRed);
    for (const auto& [column, row] : {std::pair{14, 2}, {2, 6}, {14, 10}})
        expected.write(column, row, "x", kLightBlue);
    for (int row = 1; row <= 4; ++row) expected.write(22, row, "OOOOOOOOO", kLightRed);
    expected.write(22, 6, "O   3 pts   0 ins   24 mov", kLightRed);
    expected.write(22, 8, "X   3 pts   0 ins   24 mov", kLightBlue);
    expected.write(22, 10, "  0         ", kLightGrey);
    // With no result to show, the field is still drawn, as blanks in columns 33 to 47.
    expected.write(33, 4, std::string(15, ' '), kLightGrey);
    EXPECT_TRUE(screenMatches(expected, 1, kScreenRows));
}

TEST_F(Display, CellPositionsAndBrackets) {
    // The letter gives the screen row, A being row 2. The column is twice the digit, less the
    // letter's distance from A, plus 4: E5 gives 10 - 4 + 4 = 10 and F2 gives 4 - 5 + 4 = 3.
    const std::pair<const char*, std::pair<int, int>> cells[] = {
        {"A1", {6, 2}},  {"A5", {14, 2}}, {"B1", {5, 3}},  {"E1", {2, 6}},   {"E5", {10, 6}},
        {"E9", {18, 6}}, {"F2", {3, 7}},  {"I5", {6, 10}}, {"I9", {14, 10}},
    };
    for (const auto& [name, position] : cells) EXPECT_EQ(position, glyphPosition(name)) << name;

    locateCell(squareNamed("E5"));
    drawBrackets(true);
    EXPECT_EQ('(', screen::charAt(9, 6));
    EXPECT_EQ(')', screen::charAt(11, 6));
    EXPECT_EQ(10, screen::cursorColumn());
    EXPECT_EQ(6, screen::cursorRow());
    drawBrackets(false);
    EXPECT_EQ("   ", screen::textAt(9, 6, 3));
}

TEST_F(Display, LastMoveField) {
    struct Case {
        std::uint16_t moveNumber;
        const char* from;
        const char* to;
        std::uint8_t flips;
        const char* shown;  // columns 22 to 33 of row 10
    };
    // The number takes three columns, then come the squares, then the count of set bits in flips:
    // 0b100010 gives +2 and 63 gives +6. Without a source its square and the dash stay blank, and
    // zero flips show nothing. The cases share one screen, so move 3 must wipe out the end of move
    // 2's longer text.
    const Case cases[] = {
        {1, "", "E5", 0, "  1    E5   "},   {2, "C3", "E5", 0b100010, "  2 C3-E5 +2"},
        {3, "", "--", 0, "  3    --   "},   {4, "A1", "A3", 63, "  4 A1-A3 +6"},
        {999, "", "I9", 1, "999    I9 +1"},
    };
    for (const Case& c : cases) {
        // Move n is kept in slot n - 1; filling the last move's slot is enough for this field.
        const int slot = c.moveNumber - 1;
        game.moveNumber = c.moveNumber;
        game.historyFrom[slot] = squareOf(c.from);
        game.historyTo[slot] = squareOf(c.to);
        game.historyFlips[slot] = c.flips;
        drawStatus();
        EXPECT_EQ(c.shown, screen::textAt(22, 10, 12));
        for (int column = 22; column <= 33; ++column) EXPECT_EQ(kLightGrey, screen::attributeAt(column, 10));
    }
}

// The last empty cell is B2, next to O's A1 and to no X piece: O's grow there ends the game.
TEST_F(Display, ResultShowsWhenTheGameEndsAndGoesWhenTakenBack) {
    struct Case {
        const char* script;
        const char* text;
        std::uint8_t colour;
    };
    // O's grow into B2 captures nothing, so the piece counts decide: 4 to 3 from the start
    // position, 3 to 3 without E9, 2 to 3 without E9 and I5.
    const Case cases[] = {
        {"", "O WINS!", kLightRed},
        {"-E9", "DRAW!", kYellow},
        {"-E9 -I5", "X WINS!", kLightBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        resetGame();
        edit(c.script);
        // Runs after edit() so that the squares it emptied are blocked as well; an open one could
        // leave a move to play after B2.
        for (int square : kPlayableSquares)
            if (game.board[square] == kEmpty && square != squareNamed("B2"))
                blockCell(static_cast<Square>(square));
        const std::string blanks = std::string(15, ' ') + "Z";
        fillRow(4, 33, 60);
        drawStatus();
        EXPECT_EQ(blanks, screen::textAt(33, 4, 16));

        game.currentFrom = kNoSquare;
        game.currentTo = squareNamed("B2");
        playMove();
        ASSERT_TRUE(isGameOver());
        drawStatus();
        const std::string text = c.text;
        std::string shown = text;
        // The result is followed by 15 blanks: "O WINS!" fills columns 33 to 39, the blanks reach
        // 54 and the Z at 55 survives.
        shown.resize(text.size() + 15, ' ');
        shown += 'Z';
        EXPECT_EQ(shown, screen::textAt(33, 4, static_cast<int>(shown.size())));
        for (int i = 0; i < static_cast<int>(text.size()) + 15; ++i)
            EXPECT_EQ(i < static_cast<int>(text.size()) ? c.colour : kLightGrey,
                      screen::attributeAt(33 + i, 4))
                << "column " << 33 + i;
        EXPECT_EQ("XXXXXXXXX", screen::textAt(22, 1, 9));  // the side to move, though nobody can

        takeBackMove();
        drawStatus();
        // The empty field's 15 blanks are wider than the longest result, 7 characters, so no
        // letter of it is left behind.
        EXPECT_EQ(std::string(text.size() + 15, ' ') + "Z",
                  screen::textAt(33, 4, static_cast<int>(text.size()) + 16));
    }
}

TEST_F(Display, BlockedCellShowsHash) {
    edit("#E5");
    drawScreen();
    EXPECT_EQ('#', screen::charAt(10, 6));
    EXPECT_EQ(kLightGrey, screen::attributeAt(10, 6));
    edit("-E5");
    // drawCell() is given only the contents; the place comes from the locateCell() before it.
    locateCell(squareNamed("E5"));
    drawCell(game.board[squareNamed("E5")]);
    EXPECT_EQ('.', screen::charAt(10, 6));
    EXPECT_EQ(kDarkGrey, screen::attributeAt(10, 6));
}

// Returns the board area of the screen, characters and attributes, as text.
std::string boardArea() {
    std::string text;
    // Columns 1 to 19 take in the brackets of the outermost glyphs, at 2 and 18. The attribute is
    // added as a letter, so a change of colour alone also shows.
    for (int row = 2; row <= 10; ++row)
        for (int column = 1; column <= 19; ++column) {
            text += screen::charAt(column, row);
            text += static_cast<char>('a' + screen::attributeAt(column, row));
        }
    return text;
}

TEST_F(Display, PieceOperationsRedrawTheirCellsOnlyWhileUpdatesAreOn) {
    // C3 jumps to E5 and captures its neighbours D4 and E6. A5 is out of reach, and the blocked F6
    // beside E5 must stay as it is.
    edit("clear oC3 xD4 xE6 xA5 #F6");
    drawScreen();
    const std::string start = boardArea();

    game.currentFrom = squareNamed("C3");
    game.currentTo = squareNamed("E5");
    playMove();  // displayUpdates is 0: nothing is drawn
    EXPECT_EQ(start, boardArea());
    takeBackMove();

    // The move was taken back first, so board and screen agree again before the cell by cell
    // redraws begin.
    game.displayUpdates = 1;
    playMove();
    const std::string afterMove = boardArea();
    EXPECT_EQ('.', screen::charAt(4, 4));   // C3
    EXPECT_EQ('o', screen::charAt(10, 6));  // E5
    EXPECT_EQ('o', screen::charAt(9, 5));   // D4 captured
    EXPECT_EQ('o', screen::charAt(12, 6));  // E6 captured
    drawScreen();
    EXPECT_EQ(boardArea(), afterMove);  // the cell redraws left what a full drawing shows

    takeBackMove();
    // The start text came from a full drawing, so taking back must restore the captured pieces'
    // characters and colours too.
    EXPECT_EQ(start, boardArea());
}

TEST_F(Display, FlashMoveBlinksThreeTimesAndErasesItsBrackets) {
    struct Case {
        const char* name;
        const char* from;
        const char* to;
        // The squares whose brackets are expected, with the one the cursor ends on last. A pass
        // has no square of its own and marks three neighbours of the centre, E5.
        std::vector<const char*> marked;
    };
    const Case cases[] = {
        {"grow", "", "B2", {"B2"}},
        {"jump", "A1", "C3", {"A1", "C3"}},
        {"pass", "", "--", {"E4", "D5", "F6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This also sets the clock back to 0, so each case measures its own 600 ms, 200 for each
        // blink.
        screen::reset();
        for (int row = 1; row <= 12; ++row) fillRow(row, 1, kScreenColumns);
        game.currentFrom = squareOf(c.from);
        game.currentTo = squareOf(c.to);
        flashMove();
        EXPECT_EQ(600u, screen::clockMillis());

        // Only the columns beside a marked glyph turn blank, and the Z on the glyph itself must
        // survive. For B2, whose glyph is at column 7 of row 3, those are columns 6 and 8.
        ExpectedScreen expected;
        for (int row = 1; row <= 12; ++row)
            expected.write(1, row, std::string(kScreenColumns, 'Z'), kLightGrey);
        for (const char* name : c.marked) {
            const auto [column, row] = glyphPosition(name);
            expected.write(column - 1, row, " ", kLightGrey);
            expected.write(column + 1, row, " ", kLightGrey);
        }
        EXPECT_TRUE(screenMatches(expected, 1, 12));
        const auto [column, row] = glyphPosition(c.marked.back());
        EXPECT_EQ(column, screen::cursorColumn());
        EXPECT_EQ(row, screen::cursorRow());
    }
}

TEST_F(Display, ErrorBeepIsOneShortLowTone) {
    errorBeep();
    ASSERT_EQ(1u, screen::tones().size());
    EXPECT_EQ(440, screen::tones()[0].hertz);
    EXPECT_EQ(25u, screen::tones()[0].millis);
    // The clock has moved by the tone's length: the call lasts until the tone ends.
    EXPECT_EQ(25u, screen::clockMillis());
}

}  // namespace
}  // namespace tulka::testing

/*
 * Draws the board, the move flash and the status block from the shared game state. Cell drawing
 * works on a stored position: locateCell puts a square's column and row in screenState, and
 * drawBrackets and drawCell then draw there, so locateCell has to come first. Light grey is the
 * resting text colour, which routines that change it restore before they end.
 */
#include "display/display.h"

#include <bit>

#include "console/console.h"
#include "display/layout.h"
#include "display/screen_state.h"
#include "display/version.h"
#include "engine/board.h"
#include "engine/move_text.h"
#include "engine/moves.h"
#include "engine/pieces.h"

namespace tulka {

namespace {

struct Glyph {
    char character;
    std::uint8_t colour;  // 0: keep the colour in effect
};

// Glyphs by cell value AND 7.
constexpr Glyph kGlyphs[8] = {
    {'.', kDarkGrey}, {'o', kLightRed}, {'x', kLightBlue}, {'?', 0}, {'#', 0}, {'?', 0}, {'?', 0}, {'?', 0},
};

// The three alternate neighbours of E5 that mark a pass.
constexpr Square kPassMarks[3] = {65, 56, 77};

// Odd steps show the brackets and even ones clear them, so the count must stay even or the
// brackets remain on screen.
constexpr int kFlashSteps = 6;
constexpr std::uint16_t kFlashStepMillis = 100;
constexpr std::uint16_t kErrorToneHertz = 440;
constexpr std::uint16_t kErrorToneMillis = 25;

void putText(const char* text) {
    while (*text) putChar(*text++);
}

void putChars(char c, int count) {
    for (int i = 0; i < count; ++i) putChar(c);
}

// Returns the screen column and row of a square's glyph.
constexpr int cellColumnOf(Square square) {
    // Each row down shifts half a cell left: square + 1 lies two columns right, square + 10 one
    // row down and one column left, square + 11 one row down and one column right.
    return 2 * ((square - kFirstSquare) % 10) - (square - kFirstSquare) / 10 + kA1Column;
}
constexpr int cellRowOf(Square square) { return (square - kFirstSquare) / 10 + kBoardTopRow; }

}  // namespace

void locateCell(Square square) {
    screenState.cellColumn = static_cast<std::uint8_t>(cellColumnOf(square));
    screenState.cellRow = static_cast<std::uint8_t>(cellRowOf(square));
}

// Searches with the same formulas that place the glyphs, so both stay in step. Only a glyph's
// exact position matches; the bracket columns between glyphs give kNoSquare.
Square squareAt(int column, int row) {
    for (int square = kFirstSquare; square <= kLastSquare; ++square)
        if ((game.board[square] & 8) == 0 && cellColumnOf(static_cast<Square>(square)) == column &&
            cellRowOf(static_cast<Square>(square)) == row)
            return static_cast<Square>(square);
    return kNoSquare;
}

// Neighbours in a row share the single column between their glyphs, so clearing one cell's
// brackets also wipes a bracket the other has there. The cursor ends on the glyph.
void drawBrackets(bool on) {
    moveCursor(screenState.cellColumn - 1, screenState.cellRow);
    putChar(on ? '(' : ' ');
    moveCursor(screenState.cellColumn + 1, screenState.cellRow);
    putChar(on ? ')' : ' ');
    moveCursor(screenState.cellColumn, screenState.cellRow);
}

void drawCell(CellValue value) {
    moveCursor(screenState.cellColumn, screenState.cellRow);
    // The mask keeps the index within the eight entries whatever the value's higher bits hold.
    const Glyph& glyph = kGlyphs[value & 7];
    if (glyph.colour) setTextColour(glyph.colour);
    putChar(glyph.character);
    setTextColour(kLightGrey);
}

void redrawCell(Square square) {
    locateCell(square);
    drawCell(game.board[square]);
}

void printSquareName(Square square) {
    for (char c : squareName(square)) putChar(c);
}

void drawScreen() {
    clearScreen();
    setTextAttribute(kDarkGrey);
    moveCursor(kTitleColumn, kTitleRow);
    putText("TULKA ");
    putText(kVersion);
    setTextAttribute(kLightGrey);
    for (int square = kFirstSquare; square <= kLastSquare; ++square) {
        if (game.board[square] & 8) continue;
        locateCell(static_cast<Square>(square));
        drawBrackets(false);
        drawCell(game.board[square]);
    }
}

void errorBeep() {
    toneOn(kErrorToneHertz);
    delayMillis(kErrorToneMillis);
    toneOff();
}

void flashMove() {
    for (int step = 1; step <= kFlashSteps; ++step) {
        const bool on = step % 2 == 1;
        // A pass has no target cell, so three cells around E5 flash instead.
        if (game.currentTo == kPassSquare) {
            for (Square mark : kPassMarks) {
                locateCell(mark);
                drawBrackets(on);
            }
        } else {
            if (game.currentFrom != kNoSquare) {
                locateCell(game.currentFrom);
                drawBrackets(on);
            }
            locateCell(game.currentTo);
            drawBrackets(on);
        }
        delayMillis(kFlashStepMillis);
    }
}

// Overwrites the old text in place without clearing first, so shorter text has to be padded with
// blanks.
void drawStatus() {
    setTextColour(sideColour(game.sideToMove));
    for (int row = 1; row <= kTurnBlockRows; ++row) {
        moveCursor(kStatusColumn, row);
        putChars(sideLetter(game.sideToMove), kTurnBlockWidth);
    }
    setTextColour(kLightRed);
    moveCursor(kStatusColumn, kOCounterRow);
    printFormatted("O  %2d pts  %2d ins  %3d mov", game.pieceCount[kO], game.enclosedCount[kO],
                   game.moveCount[kO]);
    setTextColour(kLightBlue);
    moveCursor(kStatusColumn, kXCounterRow);
    printFormatted("X  %2d pts  %2d ins  %3d mov", game.pieceCount[kX], game.enclosedCount[kX],
                   game.moveCount[kX]);
    setTextColour(kLightGrey);
    moveCursor(kStatusColumn, kMoveRow);
    printFormatted("%3d ", game.moveNumber);
    if (game.moveNumber == 0) {
        putChars(' ', 8);
    } else {
        const int n = game.moveNumber - 1;
        putText(moveText({game.historyFrom[n], game.historyTo[n]}).data());
        putChar(' ');
        // Only the low six bits count, so the sum is at most 6 and fits one digit: 5 (binary 101)
        // prints +2.
        const std::uint8_t flips = game.historyFlips[n] & 63;
        if (flips == 0) {
            putChars(' ', 2);
        } else {
            putChar('+');
            putChar(static_cast<char>('0' + std::popcount(flips)));
        }
    }
    moveCursor(kResultColumn, kResultRow);
    if (gameFinished()) {
        if (game.pieceCount[kO] == game.pieceCount[kX]) {
            setTextColour(kYellow);
            putText("DRAW!");
        } else if (game.pieceCount[kO] > game.pieceCount[kX]) {
            setTextColour(kLightRed);
            putText("O WINS!");
        } else {
            setTextColour(kLightBlue);
            putText("X WINS!");
        }
        setTextColour(kLightGrey);
    }
    // Erases the rest of a longer result, or all of an earlier one when the game is not finished.
    putChars(' ', 15);
}

}  // namespace tulka

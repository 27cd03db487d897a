// The board, the status panel and the two short signals.
#pragma once

#include "console/console.h"
#include "engine/game_state.h"

namespace tulka {

// Returns the colour a side is always shown in: light red for O, light blue for X.
constexpr std::uint8_t sideColour(Side side) { return side == kO ? kLightRed : kLightBlue; }

// Returns the letter that names a side on the screen.
constexpr char sideLetter(Side side) { return side == kO ? 'O' : 'X'; }

// Sets the located cell to the screen position of the square.
void locateCell(Square square);

// Returns the board square whose glyph stands at a screen position, or kNoSquare for none.
Square squareAt(int column, int row);

// Draws (on) or erases the bracket pair around the located cell.
void drawBrackets(bool on);

// Draws the glyph of the cell value at the located cell.
void drawCell(CellValue value);

// Writes the square's two-character name at the text cursor.
void printSquareName(Square square);

// Clears the screen and draws the title and every board cell.
void drawScreen();

// Sounds the rejection tone.
void errorBeep();

// Blinks the squares of currentFrom/currentTo.
void flashMove();

// Redraws the status panel: turn, counters, move number, last move and result.
void drawStatus();

}  // namespace tulka

// The console operations that write to the screen, the same for both consoles.
#include "console/screen.h"

namespace tulka {

// Holds the one screen that the write operations share: moveCursor sets the place and the clipping
// edge, putChar writes there in the current attribute, and each write sets changed so that a
// painter knows there is something new.
Screen screen;

void clearScreen() {
    for (auto& line : screen.cells)
        for (ScreenCell& cell : line) cell = ScreenCell{' ', screen.attribute};
    screen.column = 1;
    screen.row = 1;
    screen.changed = true;
}

void setTextAttribute(std::uint8_t attribute) { screen.attribute = attribute; }

void setTextColour(std::uint8_t colour) {
    screen.attribute = static_cast<std::uint8_t>((screen.attribute & 0xF0) | (colour & 0x0F));
}

void moveCursor(int column, int row) {
    if (!onScreen(column, row)) return;
    screen.column = column;
    screen.row = row;
    // The starting column fixes the edge for the text that follows.
    screen.lastColumn = column > kScreenColumns ? kMaxWindowColumns : kScreenColumns;
    screen.changed = true;
}

void putChar(char c) {
    if (onScreen(screen.column, screen.row) && screen.column <= screen.lastColumn)
        screen.cells[screen.row - 1][screen.column - 1] = {c, screen.attribute};
    // Moves on even when the character was clipped: three characters from column 79 fill 79 and 80
    // and leave the cursor at 82.
    ++screen.column;
    screen.changed = true;
}

void clearToLineEnd() {
    for (int column = screen.column; column <= kScreenColumns; ++column)
        screen.cells[screen.row - 1][column - 1] = ScreenCell{' ', screen.attribute};
    screen.changed = true;
}

}  // namespace tulka

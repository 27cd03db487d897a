// The 80x25 screen that both consoles write through: a character and an attribute
// per cell, the cursor and the attribute in effect. The console operations that
// write to the screen are defined once, with it; the terminal paints its cells,
// the in-memory console lets the tests read them.
#pragma once

#include <cstdint>

#include "console/console.h"

namespace tulka {

struct ScreenCell {
    char character = ' ';
    std::uint8_t attribute = kLightGrey;
};

struct Screen {
    ScreenCell cells[kMaxWindowRows][kMaxWindowColumns];
    int column = 1;  // 1-based; output past lastColumn is clipped
    int row = 1;
    int lastColumn = kScreenColumns;  // 80, or the widest window for text placed right of 80
    std::uint8_t attribute = kLightGrey;
    bool changed = false;  // written to since the terminal last painted it
};

extern Screen screen;

// Returns whether a 1-based position is on the screen.
constexpr bool onScreen(int column, int row) {
    return column >= 1 && column <= kMaxWindowColumns && row >= 1 && row <= kMaxWindowRows;
}

}  // namespace tulka

// The same console calls for both consoles, so that a test can compare the cells
// they paint: a screen full of text, output clipped at column 80, cursor moves off
// the screen that are ignored, lines cleared to their end, colours and formatted text.
#pragma once

#include <initializer_list>
#include <utility>

#include "console/console.h"

namespace tulka::testing {

inline void paintSample() {
    setTextAttribute(kLightGrey);
    clearScreen();
    for (int row = 1; row <= kScreenRows; ++row) {
        moveCursor(1, row);
        printFormatted("%02d the quick brown fox jumps over the lazy dog, %d times", row, 3 * row);
    }
    moveCursor(71, 2);
    printFormatted("clipped at eighty");
    moveCursor(10, 4);
    clearToLineEnd();
    moveCursor(81, 1);  // off the screen: the cursor stays after "eighty"'s clipped end
    moveCursor(20, 0);
    printFormatted("lost");
    moveCursor(40, 6);
    for (const auto& [colour, c] : {std::pair{kLightRed, 'o'}, std::pair{kLightBlue, 'x'},
                                    std::pair{kDarkGrey, '.'}, std::pair{kYellow, '!'}}) {
        setTextColour(colour);
        putChar(c);
    }
    setTextColour(kLightGrey);
    moveCursor(1, 25);
    clearToLineEnd();
    printFormatted("%5d %-6s|", 42, "end");
    moveCursor(30, 13);
}

}  // namespace tulka::testing

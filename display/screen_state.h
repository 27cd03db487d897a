// What the screen shows beside the position: the located cell, the cursor, the hint's
// marks and which of the free space's texts are up.
#pragma once

#include <cstdint>

#include "engine/game_state.h"

namespace tulka {

struct ScreenState {
    std::uint8_t cellColumn = 0;  // the cell locateCell found last
    std::uint8_t cellRow = 0;
    Square cursorSquare = kCentreSquare;
    Square hintFrom = kNoSquare;  // the hinted move's marks; hintTo is kNoSquare while none show
    Square hintTo = kNoSquare;
    std::uint8_t legendShown = 0;
    std::uint8_t moveLimitShown = 0;
    std::uint8_t thinkingLineShown = 0;
};

extern constinit ScreenState screenState;

}  // namespace tulka

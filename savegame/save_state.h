// The saved-game layer's record: the text buffer that prompts fill and saves are
// written through, and whether moves were made since the game was last saved.
#pragma once

#include <cstdint>

namespace tulka {

inline constexpr int kTextBufferSize = 256;

struct SaveState {
    char textBuffer[kTextBufferSize] = {};
    std::uint16_t textLength = 0;
    std::uint8_t unsavedMoves =
        0;  // moves were made since the game was last saved or loaded: the exit keeps it
};

extern constinit SaveState saveState;

}  // namespace tulka

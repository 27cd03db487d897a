// Reading the words of the engine program's command lines.
#pragma once

#include <cstdlib>

namespace tulka {

// The deepest level the command lines take, as the game's level keys.
inline constexpr int kMaxCommandDepth = 9;

// The longest time per move the command lines take, in milliseconds: ten minutes.
inline constexpr int kMaxMoveMillis = 600000;

// Returns whether text is a whole decimal number from low to high, stored in value.
inline bool parseNumber(const char* text, int low, int high, int& value) {
    char* end = nullptr;
    const long number = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || number < low || number > high) return false;
    value = static_cast<int>(number);
    return true;
}

}  // namespace tulka

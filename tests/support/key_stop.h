// A think that a waiting key stops, as the game's does, drawing nothing.
#pragma once

#include <cstdint>

#include "ai/think.h"
#include "console/console.h"

namespace tulka::testing {

struct KeyStop final : ThinkObserver {
    bool stopWanted() override { return keyWaiting(); }
};

// Thinks to the level until a key is waiting; returns the completed iterations.
inline int thinkUntilKey(int level, int variant = 0) {
    KeyStop observer;
    return think(
        {.maxDepth = static_cast<std::uint8_t>(level), .variant = static_cast<std::uint8_t>(variant)},
        observer);
}

}  // namespace tulka::testing

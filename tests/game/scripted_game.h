// Test support: a fresh game on the in-memory console, and key scripts that walk
// the board cursor and enter moves as a player would.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "console/console.h"
#include "console/keys.h"
#include "console/memory_console.h"
#include "display/display.h"
#include "engine/board.h"
#include "engine/game_state.h"
#include "game/game.h"
#include "support/position_setup.h"

namespace tulka::testing {

// Starts a fresh game: start position and first screen, as the program starts.
inline void startFreshGame() {
    resetGame();
    drawScreen();
}

class GameTest : public ::testing::Test {
  protected:
    void SetUp() override { startFreshGame(); }
};

struct Step {
    KeyValue key;
    int rows;
    int columns;
};

// Cursor keys in board coordinates (row, column index).
inline constexpr Step kSteps[] = {
    {kKeyRight, 0, 1},  {kKeyLeft, 0, -1}, {kKeyPgDn, 1, 1},
    {kKeyHome, -1, -1}, {kKeyEnd, 1, 0},   {kKeyUp, -1, 0},
};

inline int hexDistance(int rows, int columns) {
    if ((rows >= 0) == (columns >= 0)) return std::max(std::abs(rows), std::abs(columns));
    return std::abs(rows) + std::abs(columns);
}

// Queues keys as a player types them, keeping track of where the board cursor will be.
struct KeyScript {
    Square cursor = kCentreSquare;

    void press(std::initializer_list<KeyValue> keys) { memory_console::pushKeys(keys); }

    // Queues the cursor keys of a shortest walk to the square.
    void walkTo(Square target) {
        while (cursor != target) {
            const int rows = (target - 22) / 10 - (cursor - 22) / 10;
            const int columns = (target - 22) % 10 - (cursor - 22) % 10;
            const int distance = hexDistance(rows, columns);
            bool stepped = false;
            for (const Step& step : kSteps) {
                const int next = cursor + 10 * step.rows + step.columns;
                if (!isPlayable(next) || hexDistance(rows - step.rows, columns - step.columns) >= distance)
                    continue;
                memory_console::pushKey(step.key);
                cursor = static_cast<Square>(next);
                stepped = true;
                break;
            }
            ASSERT_TRUE(stepped);
        }
    }

    // Queues a move: select the piece, walk to the destination, Enter.
    void move(Square from, Square to) {
        walkTo(from);
        press({kKeyEnter});
        walkTo(to);
        press({kKeyEnter});
    }

    // Queues one key at a square.
    void at(Square square, KeyValue key) {
        walkTo(square);
        press({key});
    }
};

// Runs the main loop over the queued keys, then the Esc that ends it.
inline void runScript() {
    memory_console::pushKeyWhenWaitedFor(kKeyEsc);
    mainLoop();
}

// Runs the main loop over the keys from a fresh game, as a player would type them.
inline void runKeysFromStart(const std::vector<KeyValue>& keys) {
    startFreshGame();
    for (KeyValue key : keys) memory_console::pushKey(key);
    runScript();
}

}  // namespace tulka::testing

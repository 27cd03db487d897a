// The shuttle game: O jumps A1-A3 and back while X jumps I9-I7 and back, a game
// that never ends on its own; as moves and as a saved file. Free of the test
// framework, so the benchmarks use it too.
#pragma once

#include <cstdio>
#include <string>

#include "engine/game_state.h"
#include "engine/move_text.h"

namespace tulka::testing {

// The shuttle's moves as the file writes them; the game repeats them in turn.
inline constexpr const char* kShuttleCycle[4] = {"A1-A3", "I9-I7", "A3-A1", "I7-I9"};

// Returns the shuttle's move in history slot n.
constexpr Move shuttleMove(int n) { return moveNamed(kShuttleCycle[n % 4]); }

// Returns a saved game of the shuttle's first moves laid out as the program
// writes it: the comment line, a blank line, two numbered entries a line.
inline std::string shuttleFile(int moves, const char* comment) {
    std::string text = std::string("; ") + comment + "\r\n\r\n";
    char entry[24];
    for (int i = 0; i < moves; ++i) {
        std::snprintf(entry, sizeof entry, "%5d %s", i + 1, kShuttleCycle[i % 4]);
        text += entry;
        if (i % 2 == 1 || i == moves - 1) text += "\r\n";
    }
    return text;
}

}  // namespace tulka::testing

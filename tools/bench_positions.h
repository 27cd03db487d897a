// The fixed positions of the search benchmark, shared by tulka-engine bench and
// the micro-benchmarks; their node total is a fingerprint of the search.
#pragma once

#include <array>
#include <cstdint>

#include "engine/game_state.h"

namespace tulka {

struct BenchPosition {
    const char* name;
    std::uint8_t level;
    // Moves played from the start position, blank-separated ("B2", "A5-C5", "--").
    const char* moves;
    // Or, when moves is null, the 61 cells row by row ('o', 'x', '.') and the side to move.
    const char* diagram;
    Side sideToMove;
};

inline constexpr std::array<BenchPosition, 4> kBenchPositions = {{
    {"opening", 7, "", nullptr, kO},
    {"middle", 7, "I5-G5 E2 F5 I8 F5-D5 F2 D5-F6 E2-E4 G6 I8-G8 F6-D5 E4-D2 G6-I6 G7 B2 D1 D5-C3 H8 D8 E1-G3",
     nullptr, kO},
    {"late", 7,
     "B2 B5 E8 B5-B3 A1-C3 A5-B4 C4 E2 C3-C5 E2-C2 C3 E1-D2 D3 H8 E8-D6 G7 D6-D8 F6 C3-E5 "
     "G7-E6 D3-D5 F6-D6 C4-C6 C4 B5 D5-D7 E9-C7 D6-B6 E5-C3 D5 D6 C4-D3 B4-A5 C4 E6-D4 B4 "
     "A4 A3 A2 C2-E4 C2 E3 E5 C4-E6 C4 C7-E8 C7 D2-B1 E7 E5-F7 E5 F6 A1 E7-E9 E7 D8-F8",
     nullptr, kO},
    // X's two pieces in the corner have no move: X passes until O opens the corner.
    {"pass", 6, nullptr,
     "xxoo."
     "oooo.."
     "oooo..."
     ".o..o..."
     "..oo...o."
     "..o.o..."
     "o...o.."
     ".o..o."
     "o..o.",
     kX},
}};

// Sets up the position: the start position with the moves played, or the diagram.
void setUpBenchPosition(const BenchPosition& position);

}  // namespace tulka

// Names for the squares the tests use.
#pragma once

#include "engine/game_state.h"

namespace tulka::testing {

// Rows lie 10 apart and columns 1 apart from A1 at 22, so E5 is 22 + 4 * 10 + 4 = 66.
inline constexpr Square A1 = 22, A2 = 23, A3 = 24, A4 = 25, A5 = 26;
inline constexpr Square B1 = 32, B2 = 33, B5 = 36;
inline constexpr Square C3 = 44;
inline constexpr Square D1 = 52, D3 = 54, D8 = 59;
inline constexpr Square E1 = 62, E2 = 63, E3 = 64, E5 = 66, E7 = 68, E8 = 69, E9 = 70;
inline constexpr Square H8 = 99;
inline constexpr Square I5 = 106, I8 = 109, I9 = 110;

}  // namespace tulka::testing

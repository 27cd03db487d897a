// Names for the squares the tests use.
#pragma once

#include "engine/board.h"

namespace tulka::testing {

// Each constant is worked out at compile time by squareNamed from the printed name of the square,
// so the game tests can hand squares to key scripts without repeating the board's numbering. Being
// inline, they can be included in several test sources without clashing.
inline constexpr Square A1 = squareNamed("A1"), A2 = squareNamed("A2"), A3 = squareNamed("A3"),
                        A4 = squareNamed("A4"), A5 = squareNamed("A5");
inline constexpr Square B1 = squareNamed("B1"), B2 = squareNamed("B2"), B5 = squareNamed("B5");
inline constexpr Square C3 = squareNamed("C3");
inline constexpr Square D1 = squareNamed("D1"), D3 = squareNamed("D3"), D8 = squareNamed("D8");
inline constexpr Square E1 = squareNamed("E1"), E2 = squareNamed("E2"), E3 = squareNamed("E3"),
                        E5 = squareNamed("E5"), E7 = squareNamed("E7"), E8 = squareNamed("E8"),
                        E9 = squareNamed("E9");
inline constexpr Square H8 = squareNamed("H8");
inline constexpr Square I5 = squareNamed("I5"), I8 = squareNamed("I8"), I9 = squareNamed("I9");

}  // namespace tulka::testing

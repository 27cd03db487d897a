// Board geometry: offsets, square names and the start position.
#pragma once

#include <array>
#include <cstddef>
#include <utility>

#include "engine/game_state.h"

namespace tulka {

// The six neighbours, in the order that also gives the flip bits 1, 2, 4, 8, 16, 32.
inline constexpr std::array<int, 6> kNeighbourOffsets = {-11, -10, -1, +11, +10, +1};

// The twelve cells at distance two.
inline constexpr std::array<int, 12> kRingOffsets = {-22, -21, -20, -12, -9, -2, +22, +21, +20, +12, +9, +2};

// Calls f with each offset of the table in order, unrolled at compile time.
template <const auto& Offsets, typename F>
inline void forEachOffset(F&& f) {
    [&]<std::size_t... I>(std::index_sequence<I...>) { (f(Offsets[I]), ...); }
    (std::make_index_sequence<Offsets.size()>{});
}

// Returns whether the square is one of the 61 playable cells.
constexpr bool isPlayable(int square) {
    if (square < kFirstSquare || square > kLastSquare) return false;
    const int row = (square - 22) / 10;
    const int column = (square - 22) % 10;
    if (column > 8) return false;
    const int skew = row - column;
    return skew >= -4 && skew <= 4;
}

// Returns whether to - from is one of the six neighbour offsets.
constexpr bool isNeighbourOffset(int offset) {
    for (int d : kNeighbourOffsets)
        if (d == offset) return true;
    return false;
}

// Returns the two characters that name a square: "  " for 0, "--" for 1..21, else A1..I9.
constexpr std::array<char, 2> squareName(Square square) {
    if (square == kNoSquare) return {' ', ' '};
    if (square < kFirstSquare) return {'-', '-'};
    const int t = square - 22;
    return {static_cast<char>('A' + t / 10), static_cast<char>('1' + t % 10)};
}

// Returns the square that a row letter A..I and a column digit 1..9 name; the name is
// not checked, so column '0' gives the cell before the row's first.
constexpr Square squareNamed(char row, char column) {
    return static_cast<Square>(22 + 10 * (row - 'A') + (column - '1'));
}

// Returns the square of a two-character name such as "E5".
constexpr Square squareNamed(const char* name) { return squareNamed(name[0], name[1]); }

// Returns the cell value of a piece of the side.
constexpr CellValue pieceOf(Side side) { return static_cast<CellValue>(side + 1); }

// Builds the empty board with its counters and the six starting pieces.
void newGame();

}  // namespace tulka

// Marks on the board's cells, drawn as background colours behind the glyphs so that
// the cells' characters and the brackets stay as they are: the last move's cells,
// the selected piece, and the cells it can grow to or jump to.
#pragma once

#include <cstdint>

#include "engine/game_state.h"

namespace tulka {

// The background colours of the marks, strongest first where a cell has several.
inline constexpr std::uint8_t kSelectedBackground = 7;  // light grey
inline constexpr std::uint8_t kGrowBackground = 2;      // green
inline constexpr std::uint8_t kJumpBackground = 3;      // cyan
inline constexpr std::uint8_t kLastMoveBackground = 6;  // brown
inline constexpr std::uint8_t kNoMark = 0;

// Returns the background a square shows with the piece selected (kNoSquare for none):
// the selection, its grow and jump targets, then the last move's cells.
std::uint8_t markOf(Square square, Square selected);

// Redraws every cell's glyph on the background of its mark.
void drawBoardMarks(Square selected);

}  // namespace tulka

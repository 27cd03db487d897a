// Where everything stands on the screen: the fixed rows and columns (1-based) that
// the display, the input, the prompts, the search's analysis line and the exit share.
#pragma once

#include "console/console.h"

namespace tulka {

// The title.
inline constexpr int kTitleColumn = 33;
inline constexpr int kTitleRow = 1;

// The board: the first row of cells (A) and the column of A1's glyph; each further
// number is two columns to the right, each further letter a row down and a column left.
inline constexpr int kBoardTopRow = 2;
inline constexpr int kA1Column = 6;

// The status panel: the turn block in rows 1 to 4, the result beside its last row,
// a counter line for each side and the move line.
inline constexpr int kStatusColumn = 22;
inline constexpr int kTurnBlockRows = 4;
inline constexpr int kTurnBlockWidth = 9;
inline constexpr int kResultColumn = 33;
inline constexpr int kResultRow = 4;
inline constexpr int kOCounterRow = 6;
inline constexpr int kXCounterRow = 8;
inline constexpr int kMoveRow = 10;

// The last move's two square names on the move row, after the move number, and the
// selection line beneath them, which shows the selected piece and the cursor there.
inline constexpr int kFromNameColumn = 26;
inline constexpr int kToNameColumn = 29;
inline constexpr int kSelectionRow = 11;
static_assert(kFromNameColumn == kStatusColumn + 4, "the move number takes four columns");
static_assert(kToNameColumn == kFromNameColumn + 3, "a name and the dash between them");

// The one row shared by the analysis line, the line prompt, FILE ERROR and MOVE LIMIT;
// nothing clears it when they end.
inline constexpr int kMessageRow = 12;

// The settings and state block at the right: the two sides in rows 1 and 2, the
// thinking line, the outcome beside the result, the settings and the hint.
inline constexpr int kSettingsColumn = 57;
inline constexpr int kSettingsRows = 10;
inline constexpr int kThinkingRow = 3;
inline constexpr int kOutcomeRow = kResultRow;
inline constexpr int kFirstSettingRow = 5;
inline constexpr int kHintRow = 10;

// The key legend: its title on the exit row, the one row a window of 80x13 has
// free, its keys and notes below.
inline constexpr int kLegendTitleRow = kExitRow;
inline constexpr int kLegendLastRow = 24;

}  // namespace tulka

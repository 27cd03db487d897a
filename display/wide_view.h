// What a window larger than 80x25 shows in its extra room, without moving anything of
// the 80x24 screen: a map of the cells' names, a readable form of the last think's
// analysis and the numbered list of the moves. Each view goes where it fits: right
// of column 81 first, then below row 25, then, while the v key has them there and the
// legend is hidden, side by side in rows 14 to 24 below the board.
#pragma once

#include <array>
#include <cstdint>

#include "engine/game_state.h"

namespace tulka {

// A score as the readable analysis shows it: pieces of margin for the side it belongs
// to, signed, in hundredths ("+1.04", "-0.50"), or "won +5" / "lost -3" for a decided game.
using PiecesText = std::array<char, 12>;
PiecesText piecesText(Score score);

// One completed iteration of a think as the analysis view lists it: its move, and its
// score for the side that thought.
struct AnalysisStep {
    Move move;
    Score score;
};

// Keeps a think's iterations for the analysis view, with the side the scores belong to,
// and redraws the views.
void showThinkAnalysis(Side side, const AnalysisStep* steps, int count);

// Forgets the kept analysis, as a new game does.
void forgetThinkAnalysis();

// Shows the views below the board when they are hidden there, and hides them when they show.
void toggleViewsBelowBoard();

// Redraws the views that fit the window, blanking the rest of its extra room.
void drawWideViews();

// Blanks all the extra room of the window.
void clearWideViews();

}  // namespace tulka

// What the screen shows in the space the layout leaves free: the settings and
// state block, the score and the pass at the end, the move limit and the
// thinking line.
#pragma once

#include <cstdint>

#include "display/settings.h"
#include "engine/game_state.h"

namespace tulka {

// Redraws the settings and state block at the right of the status panel.
void drawSettings(const Settings& settings);

// Shows a short text in the block's last row until clearNotice: a hint, a save done,
// the reason of a FILE ERROR. A text too long for the block reaches further left.
void showNotice(const char* text);

// Takes the notice away, giving the row back to the block; returns whether one was
// shown, so that the block is drawn again at once (a prompt or a think may come first).
bool clearNotice();

// Redraws the score by pieces beside the result, or the notice of a pass, or blanks
// them; shows the move limit on the message row when the game has just reached it.
void drawOutcome();

// Writes "MOVE LIMIT" on the message row, the reason no move is taken.
void showMoveLimit();

// Draws the thinking line: the depth being searched and the whole seconds elapsed.
void drawThinkingLine(int depth, std::uint64_t seconds);

// Erases the thinking line if a think has drawn it.
void clearThinkingLine();

// Erases all that the game drew outside its layout but the outcome beside the result,
// leaving the board for the shell.
void clearGuide();

}  // namespace tulka

#include "game/hint.h"

#include <cstdio>

#include "display/display.h"
#include "display/display_guide.h"
#include "display/screen_state.h"
#include "display/wide_view.h"
#include "engine/board.h"
#include "engine/moves.h"
#include "game/settings.h"
#include "game/think_view.h"

namespace tulka {

namespace {

// Draws or erases the yellow marks on both sides of a square's cell.
void markSquare(Square square, bool on) {
    locateCell(square);
    setTextColour(kYellow);
    moveCursor(screenState.cellColumn - 1, screenState.cellRow);
    putChar(on ? '[' : ' ');
    moveCursor(screenState.cellColumn + 1, screenState.cellRow);
    putChar(on ? ']' : ' ');
    setTextColour(kLightGrey);
}

// Draws or erases the marks of the hinted move: a jump's source too.
void markHint(bool on) {
    if (screenState.hintTo == kNoSquare) return;
    if (screenState.hintFrom != kNoSquare) markSquare(screenState.hintFrom, on);
    markSquare(screenState.hintTo, on);
}

}  // namespace

void showHint() {
    GameState& g = game;
    if (gameFinished()) {
        errorBeep();
        return;
    }
    const Square selectedFrom = g.currentFrom;
    const Square selectedTo = g.currentTo;
    thinkOnScreen(settings.selectedLevel, settings.selectedVariant,
                  settings.selectedSeconds);  // the think Space would hand the side to
    clearThinkingLine();
    showThinkInViews(g.sideToMove);
    const Square from = g.currentFrom;
    const Square to = g.currentTo;
    g.currentFrom = selectedFrom;
    g.currentTo = selectedTo;
    if (keyWaiting()) {  // the key stopped the think, as it takes a side back from the computer
        readKeyValue();
        return;
    }
    screenState.hintFrom = from;
    screenState.hintTo = to;
    char text[16];
    if (from != kNoSquare)
        std::snprintf(text, sizeof text, "Hint: %.2s-%.2s", squareName(from).data(), squareName(to).data());
    else
        std::snprintf(text, sizeof text, "Hint: %.2s", squareName(to).data());
    showNotice(text);
}

void drawHintMarks() { markHint(true); }

void clearHint() {
    markHint(false);
    screenState.hintFrom = screenState.hintTo = kNoSquare;
    if (clearNotice()) drawSettings(settings);
}

}  // namespace tulka

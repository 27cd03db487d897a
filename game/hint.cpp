#include "game/hint.h"

#include <cstdio>

#include "engine/board.h"
#include "engine/moves.h"
#include "display/display.h"
#include "display/display_guide.h"
#include "game/think_view.h"

namespace tulka {

namespace {

// Draws or erases the yellow marks on both sides of a square's cell.
void markSquare(Square square, bool on) {
    locateCell(square);
    setTextColour(kYellow);
    moveCursor(game.cellColumn - 1, game.cellRow);
    putChar(on ? '[' : ' ');
    moveCursor(game.cellColumn + 1, game.cellRow);
    putChar(on ? ']' : ' ');
    setTextColour(kLightGrey);
}

// Draws or erases the marks of the hinted move: a jump's source too.
void markHint(bool on) {
    if (game.hintTo == kNoSquare) return;
    if (game.hintFrom != kNoSquare) markSquare(game.hintFrom, on);
    markSquare(game.hintTo, on);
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
    thinkOnScreen(g.selectedLevel, g.selectedVariant);  // the think Space would hand the side to
    clearThinkingLine();
    const Square from = g.currentFrom;
    const Square to = g.currentTo;
    g.currentFrom = selectedFrom;
    g.currentTo = selectedTo;
    if (keyWaiting()) {  // the key stopped the think, as it takes a side back from the computer
        readKeyValue();
        return;
    }
    game.hintFrom = from;
    game.hintTo = to;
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
    game.hintFrom = game.hintTo = kNoSquare;
    clearNotice();
}

}  // namespace tulka

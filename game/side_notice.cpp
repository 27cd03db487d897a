/*
 * Words the one-line notice that tells which sides are the players' and when Space hands them
 * back.
 */
#include "game/side_notice.h"

#include <cstdio>

#include "display/display.h"
#include "display/display_guide.h"

namespace tulka {

void noteSidesHandedBack(bool o, bool x) {
    char text[48];
    if (o && x) {
        showNotice("O, X: you - Space hands each back on its turn");
        return;
    }
    if (!o && !x) return;
    const Side side = o ? kO : kX;
    const char letter = sideLetter(side);
    // Space hands back the side to move, so for the other side the text names the turn to wait
    // for.
    if (side == game.sideToMove)
        std::snprintf(text, sizeof text, "%c: you - Space hands it back", letter);
    else
        std::snprintf(text, sizeof text, "%c: you - Space on %c's turn hands it back", letter, letter);
    showNotice(text);
}

}  // namespace tulka

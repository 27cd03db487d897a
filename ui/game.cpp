// Interim game: shows the start position until Esc; the main loop replaces it.
#include "ui/game.h"

#include "engine/board.h"
#include "ui/console.h"
#include "ui/display.h"

namespace tulka {

void runGame() {
    game.displayUpdates = 0;
    newGame();
    drawScreen();
    drawStatus();
    while (readKeyValue() != 27) {
    }
    moveCursor(1, 13);
}

}  // namespace tulka

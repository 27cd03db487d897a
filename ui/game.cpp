#include "ui/game.h"

#include "engine/board.h"
#include "engine/moves.h"
#include "ui/console.h"
#include "ui/display.h"
#include "ui/editor.h"
#include "ui/history.h"
#include "ui/input.h"

namespace tulka {

namespace {

// Makes the entered or chosen move and ends the recorded line after it.
void makeNewMove() {
    flashMove();
    game.displayUpdates = 1;
    playMove();
    game.historyTo[game.moveNumber] = 0;
}

}  // namespace

void mainLoop() {
    for (;;) {
        drawStatus();
        game.displayUpdates = 0;
        switch (readMoveOrCommand()) {
        case kKeyEnter:
            makeNewMove();
            break;
        case kKeyEsc:
            return;
        case kKeyIns:
            insertAtCursor();
            break;
        case kKeyDel:
            deleteAtCursor();
            break;
        case kKeyCtrlLeft:
            stepBack();
            break;
        case kKeyCtrlRight:
            stepForward();
            break;
        case kKeyCtrlPgDn:
            forwardToEnd();
            break;
        case kKeyCtrlPgUp:
            backToStart();
            break;
        // F2 and F3 save and load once the saved-game commands join the program.
        default:
            break;
        }
    }
}

void runGame() {
    game.displayUpdates = 0;
    newGame();
    drawScreen();
    mainLoop();
    moveCursor(1, 13);
}

}  // namespace tulka

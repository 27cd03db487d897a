#include "game/game.h"

#include "engine/board.h"
#include "engine/moves.h"
#include "savegame/saved_game.h"
#include "console/console.h"
#include "display/display.h"
#include "display/display_guide.h"
#include "editor/editor.h"
#include "game/history.h"
#include "game/input.h"
#include "game/settings.h"
#include "savegame/save_state.h"
#include "display/screen_state.h"
#include "display/layout.h"

namespace tulka {

namespace {

// Makes the entered or chosen move and ends the recorded line after it.
void makeNewMove() {
    if (settings.flashMoves) flashMove();
    game.displayUpdates = 1;
    playNewMove();
    saveState.unsavedMoves = 1;
}

}  // namespace

void mainLoop() {
    for (;;) {
        drawStatus();
        drawOutcome();
        game.displayUpdates = 0;
        switch (readMoveOrCommand()) {
        case kKeyEnter: makeNewMove(); break;
        case kKeyEsc: return;
        case kKeyIns: insertAt(screenState.cursorSquare); break;
        case kKeyDel: deleteAt(screenState.cursorSquare); break;
        case kKeyCtrlLeft: stepBack(); break;
        case kKeyCtrlRight: stepForward(); break;
        case kKeyCtrlPgDn: forwardToEnd(); break;
        case kKeyCtrlPgUp: backToStart(); break;
        case kKeyF2: saveGame(); break;
        case kKeyF3:
            if (loadGame()) handBothSidesToUser();
            break;
        default: break;
        }
    }
}

void runGame(const char* savedGame) {
    game.displayUpdates = 0;
    newGame();
    drawScreen();
    if (savedGame != nullptr && loadGameFile(savedGame)) handBothSidesToUser();
    mainLoop();
    clearGuide();
    moveCursor(1, kExitRow);
}

}  // namespace tulka

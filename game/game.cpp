#include "game/game.h"

#include "engine/board.h"
#include "engine/moves.h"
#include "savegame/saved_game.h"
#include "console/console.h"
#include "display/display.h"
#include "display/board_marks.h"
#include "display/display_guide.h"
#include "display/wide_view.h"
#include "game/editor.h"
#include "game/history.h"
#include "game/input.h"
#include "game/replaced_game.h"
#include "display/layout.h"

namespace tulka {

namespace {

// Makes the entered or chosen move and ends the recorded line after it.
void makeNewMove() {
    clearFileText();
    flashMove();
    game.displayUpdates = 1;
    playNewMove();
    game.unsavedMoves = 1;
}

}  // namespace

void mainLoop() {
    KeyValue lastKey = kKeyNone;
    for (;;) {
        drawStatus();
        drawOutcome();
        drawBoardMarks(kNoSquare);
        drawWideViews();
        game.displayUpdates = 0;
        const KeyValue key = readMoveOrCommand();
        switch (key) {
        case kKeyEnter: makeNewMove(); break;
        case kKeyEsc: return;
        case kKeyIns: insertAt(game.cursorSquare); break;
        case kKeyDel: deleteAt(game.cursorSquare); break;
        case kKeyCtrlLeft: stepBack(); break;
        case kKeyCtrlRight: stepForward(); break;
        case kKeyCtrlPgDn: forwardToEnd(); break;
        case kKeyCtrlPgUp: backToStart(); break;
        case kKeyF2: saveGame(); break;
        case kKeyF3:
            if (keepGameBeforeReplacing(lastKey == kKeyF3)) loadGame();
            break;
        case kKeyNewGame:
            if (keepGameBeforeReplacing(lastKey == kKeyNewGame)) startNewGame();
            break;
        default: break;
        }
        lastKey = key;
    }
}

void runGame(const char* savedGame) {
    game.displayUpdates = 0;
    newGame();
    drawScreen();
    if (savedGame != nullptr) loadGameFile(savedGame);
    mainLoop();
    clearGuide();
    moveCursor(1, kExitRow);
}

}  // namespace tulka

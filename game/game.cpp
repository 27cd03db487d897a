#include "game/game.h"

#include "console/console.h"
#include "display/board_marks.h"
#include "display/display.h"
#include "display/display_guide.h"
#include "display/layout.h"
#include "display/screen_state.h"
#include "display/wide_view.h"
#include "editor/editor.h"
#include "engine/board.h"
#include "engine/moves.h"
#include "game/history.h"
#include "game/input.h"
#include "game/partner_game.h"
#include "game/replaced_game.h"
#include "game/settings.h"
#include "savegame/kept_game.h"
#include "savegame/save_state.h"
#include "savegame/saved_game.h"

namespace tulka {

namespace {

// Makes the entered or chosen move and ends the recorded line after it.
void makeNewMove() {
    clearFileText();
    if (gameShared() && !partnersTurn()) {
        // Sent before the blink, so that the partner's blink runs beside this one.
        const Square from = game.currentFrom;
        const Square to = game.currentTo;
        game.displayUpdates = 0;
        playNewMove();
        notePlayedMove();
        takeBackMove();
        game.currentFrom = from;
        game.currentTo = to;
    }
    if (settings.flashMoves) flashMove();
    game.displayUpdates = 1;
    playNewMove();
    saveState.unsavedMoves = 1;
}

}  // namespace

void mainLoop() {
    KeyValue lastKey = kKeyNone;
    for (;;) {
        noteKeptGame(settings);  // the game as it stands, for an exit at any moment from here on
        drawStatus();
        drawOutcome();
        drawBoardMarks(kNoSquare);
        drawWideViews();
        game.displayUpdates = 0;
        const KeyValue key = readMoveOrCommand();
        switch (key) {
        case kKeyEnter: makeNewMove(); break;
        case kKeyEsc: return;
        case kKeyIns:
        case kKeyDel:
            if (key == kKeyIns)
                insertAt(screenState.cursorSquare);
            else
                deleteAt(screenState.cursorSquare);
            saveState.unsavedMoves = 1;  // an edited start is kept as a move is
            break;
        case kKeyCtrlLeft:  // in a shared game, once both agreed
            stepBack();
            notePositionChanged();
            break;
        case kKeyCtrlRight: stepForward(); break;
        case kKeyCtrlPgDn: forwardToEnd(); break;
        case kKeyCtrlPgUp: backToStart(); break;
        case kKeyF2:
            saveGame();
            if (saveState.unsavedMoves == 0) noteSaved();
            break;
        case kKeyF3:
            if (keepGameBeforeReplacing(lastKey == kKeyF3) && loadGame()) handBothSidesToUser();
            break;
        case kKeyNewGame:
            if (keepGameBeforeReplacing(lastKey == kKeyNewGame)) startNewGame();
            break;
        default: break;
        }
        lastKey = key;
    }
}

void runGame(const char* savedGame, bool resumed) {
    game.displayUpdates = 0;
    newGame();
    KeptStart start;
    const bool startKept = resumed && savedGame != nullptr && readKeptStart(savedGame, start);
    if (startKept) placeKeptStart(start);
    drawScreen();
    noteKeptGame(settings);  // the position before move 1, which a load replays onto
    if (savedGame != nullptr && loadGameFile(savedGame)) handBothSidesToUser();
    if (startKept) applyKeptSettings(start, settings);
    mainLoop();
    leaveSharedGame();
    noteKeptGame(settings);  // with the settings chosen since the last turn
    clearGuide();
    moveCursor(1, kExitRow);
}

}  // namespace tulka

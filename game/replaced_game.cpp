/*
 * Keeps the unsaved game before another replaces it, and sets up a fresh one.
 * keepGameBeforeReplacing returns false when keeping fails on a first try, and the caller must
 * then leave the game alone; a repeat with again set gives the old game up. startNewGame checks
 * nothing itself, so the keeping has to come first.
 */
#include "game/replaced_game.h"

#include <cstdio>

#include "display/display.h"
#include "display/display_guide.h"
#include "display/legend.h"
#include "display/screen_state.h"
#include "display/wide_view.h"
#include "engine/board.h"
#include "engine/moves.h"
#include "game/settings.h"
#include "savegame/kept_game.h"
#include "savegame/save_state.h"

namespace tulka {

bool keepGameBeforeReplacing(bool again) {
    const char* path = nullptr;
    const char* reason = nullptr;
    switch (keepUnsavedGame(path, reason)) {
    case KeepResult::kNothingToKeep: return true;
    case KeepResult::kKept: showNotice("Old game kept: tulka --resume"); break;
    case KeepResult::kFailed:
        if (again) return true;
        char text[64];
        std::snprintf(text, sizeof text, "Not kept (%s): again drops it", reason);
        showNotice(text);
        errorBeep();
        drawSettings(settings);
        return false;
    }
    drawSettings(settings);  // at once: a prompt may follow
    return true;
}

void startNewGame() {
    GameState& g = game;
    g.displayUpdates = 0;
    newGame();
    g.moveNumber = 0;
    g.sideToMove = kO;
    g.currentFrom = kNoSquare;
    endRecordedLine();
    // Level 0 leaves a side to the user, so no computer turn starts by itself.
    settings.computerLevel[kO] = settings.computerLevel[kX] = 0;
    saveState.unsavedMoves = 0;
    screenState.moveLimitShown = 0;
    screenState.thinkingLineShown = 0;
    forgetThinkAnalysis();
    drawScreen();
    drawLegendIfShown();
}

}  // namespace tulka

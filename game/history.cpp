#include "game/history.h"

#include "display/display.h"
#include "engine/moves.h"
#include "game/settings.h"
#include "game/side_notice.h"

namespace tulka {

namespace {

// Gives both sides to the user, as every history command does, whether or not it moved,
// and says so in the block where the computer had one.
void handSidesBackForHistory() {
    noteSidesHandedBack(settings.computerLevel[kO] != 0, settings.computerLevel[kX] != 0);
    handBothSidesToUser();
}

// Returns whether the recorded move at moveNumber was made again. A slot whose move
// is not legal here ends the recorded line, so a damaged line cannot upset the counters.
bool replayRecordedMove(bool flash) {
    GameState& g = game;
    if (g.moveNumber >= kMaxGameMoves || g.historyTo[g.moveNumber] == 0) return false;
    const Square from = g.historyFrom[g.moveNumber];
    const Square to = g.historyTo[g.moveNumber];
    if (!isLegalMove(from, to)) {
        endRecordedLine();
        return false;
    }
    g.currentFrom = from;
    g.currentTo = to;
    if (flash && settings.flashMoves) flashMove();
    playMove();
    return true;
}

}  // namespace

void stepBack() {
    game.displayUpdates = 1;
    if (game.moveNumber != 0) {
        do {
            takeBackMove();
        } while (game.moveCount[game.sideToMove] == 0 && game.moveNumber != 0);
    }
    handSidesBackForHistory();
}

void stepForward() {
    game.displayUpdates = 1;
    while (replayRecordedMove(true) && game.moveCount[game.sideToMove] == 0) {
    }
    handSidesBackForHistory();
}

void forwardToEnd() {
    game.displayUpdates = 1;
    while (replayRecordedMove(false)) {
    }
    handSidesBackForHistory();
}

void backToStart() {
    game.displayUpdates = 1;
    while (game.moveNumber != 0) takeBackMove();
    handSidesBackForHistory();
}

void handBothSidesToUser() {
    settings.computerLevel[kO] = 0;
    settings.computerLevel[kX] = 0;
}

}  // namespace tulka

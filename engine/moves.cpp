/*
 * Answers the end-of-game questions from the move counters alone, and makes or takes back moves
 * with board, masks, tables and screen all kept in step.
 */
#include "engine/moves.h"

#include "engine/move_making.h"

namespace tulka {

bool mustPass() { return game.moveCount[game.sideToMove] == 0 && game.moveCount[game.sideToMove ^ 1] != 0; }

bool isGameOver() { return game.moveCount[kO] == 0 && game.moveCount[kX] == 0; }

void makeMove() { makeMoveKeeping<kKeepAll>(); }

void unmakeMove() { unmakeMoveKeeping<kKeepAll>(); }

}  // namespace tulka

namespace tulka {

void playMove() {
    makeMove();
    ++game.moveNumber;
    game.sideToMove ^= 1;
}

void takeBackMove() {
    // The mover and its slot must be current again before unmakeMove reads them.
    game.sideToMove ^= 1;
    --game.moveNumber;
    unmakeMove();
}

}  // namespace tulka

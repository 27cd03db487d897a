#include "engine/moves.h"

#include "engine/board.h"
#include "engine/move_making.h"

namespace tulka {

bool isLegalGrow(Square to) {
    return game.board[to] == kEmpty && game.adjacentCount[game.sideToMove][to] != 0;
}

bool isLegalJump(Square from, Square to) {
    return game.board[to] == kEmpty && game.board[from] == pieceOf(game.sideToMove) &&
           isRingOffset(to - from);
}

bool mustPass() { return game.moveCount[game.sideToMove] == 0 && game.moveCount[game.sideToMove ^ 1] != 0; }

bool isGameOver() { return game.moveCount[kO] == 0 && game.moveCount[kX] == 0; }

bool isLegalMove(Square from, Square to) {
    if (to == kPassSquare) return from == kNoSquare && mustPass();
    if (to < kFirstSquare || to > kLastSquare) return false;
    if (from == kNoSquare) return isLegalGrow(to);
    if (from < kFirstSquare || from > kLastSquare) return false;
    return isLegalJump(from, to);
}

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
    game.sideToMove ^= 1;
    --game.moveNumber;
    unmakeMove();
}

}  // namespace tulka

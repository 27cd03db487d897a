#include "engine/moves.h"

#include "engine/board.h"
#include "engine/pieces.h"

namespace tulka {

bool isLegalGrow(Square to) {
    return game.board[to] == kEmpty && game.adjacentCount[game.sideToMove][to] != 0;
}

bool isLegalJump(Square from, Square to) {
    return game.board[to] == kEmpty && game.board[from] == pieceOf(game.sideToMove) &&
           isRingOffset(to - from);
}

bool mustPass() {
    return game.moveCount[game.sideToMove] == 0 && game.moveCount[game.sideToMove ^ 1] != 0;
}

bool isGameOver() { return game.moveCount[kO] == 0 && game.moveCount[kX] == 0; }

bool isLegalMove(Square from, Square to) {
    if (to == kPassSquare) return from == kNoSquare && mustPass();
    if (to < kFirstSquare || to > kLastSquare) return false;
    if (from == kNoSquare) return isLegalGrow(to);
    if (from < kFirstSquare || from > kLastSquare) return false;
    return isLegalJump(from, to);
}

void makeMove() {
    GameState& g = game;
    const Side side = g.sideToMove;
    const Square to = g.currentTo;
    std::uint8_t flips = 0;
    if (to != kPassSquare) {
        if (g.currentFrom != kNoSquare) removePiece(side, g.currentFrom);
        placePiece(side, to);
        const CellValue opponent = pieceOf(side ^ 1);
        int bit = 1;
        forEachOffset<kNeighbourOffsets>([&](int d) {
            if (g.board[to + d] == opponent) {
                flipPiece(side, static_cast<Square>(to + d));
                flips |= bit;
            }
            bit <<= 1;
        });
    }
    g.currentFlips = flips;
    g.historyFrom[g.moveNumber] = g.currentFrom;
    g.historyTo[g.moveNumber] = to;
    g.historyFlips[g.moveNumber] = flips;
}

void unmakeMove() {
    GameState& g = game;
    const Side side = g.sideToMove;
    loadRecordedMove();
    const Square to = g.currentTo;
    if (to == kPassSquare) return;
    if (g.currentFrom != kNoSquare) placePiece(side, g.currentFrom);
    removePiece(side, to);
    const std::uint8_t flips = g.currentFlips;
    int bit = 1;
    forEachOffset<kNeighbourOffsets>([&](int d) {
        if (flips & bit) flipPiece(side ^ 1, static_cast<Square>(to + d));
        bit <<= 1;
    });
}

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

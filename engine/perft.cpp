#include "engine/perft.h"

#include "engine/board.h"
#include "engine/moves.h"

namespace tulka {

namespace {

// Returns the number of moves of the side to move, counting a forced pass as one.
std::uint64_t movesHere() {
    const std::uint8_t own = game.moveCount[game.sideToMove];
    if (own != 0) return own;
    return game.moveCount[game.sideToMove ^ 1] != 0 ? 1 : 0;
}

}  // namespace

std::uint64_t perft(int depth) {
    if (depth == 0) return 1;
    if (depth == 1) return movesHere();
    const Side side = game.sideToMove;
    if (game.moveCount[side] == 0) {
        if (game.moveCount[side ^ 1] == 0) return 0;
        game.currentFrom = kNoSquare;
        game.currentTo = kPassSquare;
        playMove();
        const std::uint64_t nodes = perft(depth - 1);
        takeBackMove();
        return nodes;
    }
    std::uint64_t nodes = 0;
    const CellValue own = pieceOf(side);
    for (int t = kFirstSquare; t <= kLastSquare; ++t) {
        if (game.board[t] != kEmpty) continue;
        if (game.adjacentCount[side][t]) {
            game.currentFrom = kNoSquare;
            game.currentTo = static_cast<Square>(t);
            playMove();
            nodes += perft(depth - 1);
            takeBackMove();
        }
        if (game.jumpSourceCount[side][t] == 0) continue;
        for (int r : kRingOffsets) {
            if (game.board[t + r] != own) continue;
            game.currentFrom = static_cast<Square>(t + r);
            game.currentTo = static_cast<Square>(t);
            playMove();
            nodes += perft(depth - 1);
            takeBackMove();
        }
    }
    return nodes;
}

}  // namespace tulka

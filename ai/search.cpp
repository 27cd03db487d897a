// Negamax alpha-beta search over the one global position.
#include "ai/think.h"
#include "engine/board.h"
#include "engine/moves.h"
#include "ui/console.h"

namespace tulka {

std::uint64_t searchNodes = 0;

namespace {

// Nodes with at least this many plies below them give up once a key is waiting.
constexpr std::uint8_t kInterruptibleDepth = 3;

// Makes the current move, scores it and takes it back; records it as the node's best
// move when it beats best. Returns whether it caused a cut-off.
inline bool tryMove(std::uint8_t d, Score& alpha, Score beta, Score& best) {
    GameState& g = game;
    ++searchNodes;
    makeMove();
    const Score v = scoreAfterMove(alpha, beta);
    unmakeMove();
    if (v <= best) return false;
    for (int i = 0; i < d; ++i) {
        g.pvFrom[d][i] = g.pvFrom[d - 1][i];
        g.pvTo[d][i] = g.pvTo[d - 1][i];
    }
    g.pvFrom[d][d] = g.currentFrom;
    g.pvTo[d][d] = g.currentTo;
    best = v;
    if (best >= beta) {
        g.bestFrom[d] = g.currentFrom;
        g.bestTo[d] = g.currentTo;
        return true;
    }
    if (best > alpha) alpha = best;
    return false;
}

}  // namespace

Score search(Score alpha, Score beta) {
    GameState& g = game;
    const std::uint8_t d = g.remainingDepth;
    const Side s = g.sideToMove;
    if (d >= kInterruptibleDepth && keyWaiting()) return beta;

    Score best = 0;
    if (g.moveCount[s] == 0) {
        g.currentFrom = kNoSquare;
        g.currentTo = kPassSquare;
        Score passAlpha = alpha;
        return tryMove(d, passAlpha, beta, best) ? beta : best;
    }

    const Square storedFrom = g.bestFrom[d];
    const Square storedTo = g.bestTo[d];
    const CellValue own = pieceOf(s);
    if (g.board[storedTo] == kEmpty) {
        const bool legal = storedFrom == kNoSquare ? g.adjacentCount[s][storedTo] != 0
                                                   : g.board[storedFrom] == own;
        if (legal) {
            g.currentFrom = storedFrom;
            g.currentTo = storedTo;
            if (tryMove(d, alpha, beta, best)) return beta;
        }
    }

    for (int t = kFirstSquare; t <= kLastSquare; ++t) {
        if (g.board[t] != kEmpty) continue;
        const Square to = static_cast<Square>(t);
        if (g.adjacentCount[s][t] != 0 && !(storedTo == to && storedFrom == kNoSquare)) {
            g.currentFrom = kNoSquare;
            g.currentTo = to;
            if (tryMove(d, alpha, beta, best)) return beta;
        }
        if (g.jumpSourceCount[s][t] == 0) continue;
        for (int r : kRingOffsets) {
            const Square from = static_cast<Square>(t + r);
            if (g.board[from] != own || (storedTo == to && storedFrom == from)) continue;
            g.currentFrom = from;
            g.currentTo = to;
            if (tryMove(d, alpha, beta, best)) return beta;
        }
    }

    g.currentFrom = g.bestFrom[d] = g.pvFrom[d][d];
    g.currentTo = g.bestTo[d] = g.pvTo[d][d];
    return best;
}

}  // namespace tulka

// Negamax alpha-beta search over the one global position.
#include "ai/last_ply_score.h"
#include "ai/think.h"
#include "engine/board.h"
#include "engine/cell_masks.h"
#include "engine/counts_after_move.h"
#include "engine/trial_move.h"
#include "ui/console.h"

namespace tulka {

std::uint64_t searchNodes = 0;

namespace {

// Nodes with at least this many plies below them give up once a key is waiting.
constexpr std::uint8_t kInterruptibleDepth = 3;

// Returns the score of the current move at the last ply, counted without making it; the
// history slot and currentFlips are written as makeMove and unmakeMove would leave them.
// Kept out of line so that the counting is inlined here once rather than at every call.
[[gnu::noinline]] Score lastPlyMoveScore() {
    GameState& g = game;
    const Side s = g.sideToMove;
    const CountsAfterMove after = g.phaseFlag ? countsAfterMove<true>(s, g.currentFrom, g.currentTo)
                                              : countsAfterMove<false>(s, g.currentFrom, g.currentTo);
    g.currentFlips = after.flips;
    g.historyFrom[g.moveNumber] = g.currentFrom;
    g.historyTo[g.moveNumber] = g.currentTo;
    g.historyFlips[g.moveNumber] = after.flips;
    return lastPlyScore(after.ownPieces, after.otherPieces, after.ownMoves, after.otherMoves,
                        after.ownEnclosed, after.otherEnclosed);
}

// Scores the current move and records it as the node's best move when it beats best.
// Returns whether it caused a cut-off.
template <bool LastPly>
inline bool tryMove(std::uint8_t d, Score& alpha, Score beta, Score& best) {
    GameState& g = game;
    ++searchNodes;
    Score v;
    if constexpr (LastPly) {
        v = lastPlyMoveScore();
    } else {
        SavedCounters saved;
        makeTrialMove(saved);
        v = scoreAfterMove(alpha, beta);
        unmakeTrialMove(saved);
    }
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

// Tries the jump from the square to the destination unless it is the stored move.
// Returns whether it caused a cut-off.
template <bool LastPly>
inline bool tryJump(Square from, Square to, std::uint8_t d, Score& alpha, Score beta, Score& best) {
    GameState& g = game;
    if (g.bestTo[d] == to && g.bestFrom[d] == from) return false;
    g.currentFrom = from;
    g.currentTo = to;
    return tryMove<LastPly>(d, alpha, beta, best);
}

// Returns the value of the node's best move: the stored move first, then every legal move
// by destination, the grow before the jumps in ring order. The ring offsets run up to
// -2 and then down from +22, so the sources below the destination come in increasing
// and those above it in decreasing square order.
template <bool LastPly>
Score searchMoves(std::uint8_t d, Score alpha, Score beta) {
    GameState& g = game;
    const Side s = g.sideToMove;
    Score best = 0;
    const Square storedFrom = g.bestFrom[d];
    const Square storedTo = g.bestTo[d];
    const CellValue own = pieceOf(s);
    if (g.board[storedTo] == kEmpty) {
        const bool legal = storedFrom == kNoSquare ? g.adjacentCount[s][storedTo] != 0
                                                   : g.board[storedFrom] == own;
        if (legal) {
            g.currentFrom = storedFrom;
            g.currentTo = storedTo;
            if (tryMove<LastPly>(d, alpha, beta, best)) return beta;
        }
    }

    const CellMask ownPieces = g.pieceMask[s];
    for (CellMask empty = g.emptyMask; empty != 0; empty &= empty - 1) {
        const Square to = lowestSquare(empty);
        if (g.adjacentCount[s][to] != 0 && !(storedTo == to && storedFrom == kNoSquare)) {
            g.currentFrom = kNoSquare;
            g.currentTo = to;
            if (tryMove<LastPly>(d, alpha, beta, best)) return beta;
        }
        const CellMask sources = kRingMask[to] & ownPieces;
        if (sources == 0) continue;
        const CellMask below = kCellBit[to] - 1;
        for (CellMask m = sources & below; m != 0; m &= m - 1)
            if (tryJump<LastPly>(lowestSquare(m), to, d, alpha, beta, best)) return beta;
        for (CellMask m = sources & ~below; m != 0; m ^= highestBit(m))
            if (tryJump<LastPly>(highestSquare(m), to, d, alpha, beta, best)) return beta;
    }

    g.currentFrom = g.bestFrom[d] = g.pvFrom[d][d];
    g.currentTo = g.bestTo[d] = g.pvTo[d][d];
    return best;
}

}  // namespace

Score search(Score alpha, Score beta) {
    GameState& g = game;
    const std::uint8_t d = g.remainingDepth;
    if (d >= kInterruptibleDepth && keyWaitingDuringThink()) return beta;

    if (g.moveCount[g.sideToMove] == 0) {
        g.currentFrom = kNoSquare;
        g.currentTo = kPassSquare;
        Score best = 0;
        Score passAlpha = alpha;
        return tryMove<false>(d, passAlpha, beta, best) ? beta : best;
    }
    return d == 0 ? searchMoves<true>(d, alpha, beta) : searchMoves<false>(d, alpha, beta);
}

}  // namespace tulka

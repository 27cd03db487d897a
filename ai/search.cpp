// Negamax alpha-beta search over the one global position.
#include "ai/last_ply_score.h"
#include "ai/search_record.h"
#include "ai/think.h"
#include "engine/board.h"
#include "engine/cell_masks.h"
#include "engine/counts_after_move.h"
#include "engine/move_generation.h"
#include "engine/moves.h"
#include "engine/trial_move.h"

namespace tulka {

namespace {

// Nodes with at least this many plies below them give up once a limit is reached.
constexpr std::uint8_t kInterruptibleDepth = 3;

// Records the node's move in currentFrom/currentTo as its best when it scored v above best:
// into the PV row and, on a cut-off, as the stored move. Returns whether it cut off.
[[gnu::always_inline]] inline bool recordScore(Score v, std::uint8_t d, Score& alpha, Score beta,
                                               Score& best) {
    GameState& g = game;
    if (v <= best) return false;
    for (int i = 0; i < d; ++i) {
        searchRecord.pvFrom[d][i] = searchRecord.pvFrom[d - 1][i];
        searchRecord.pvTo[d][i] = searchRecord.pvTo[d - 1][i];
    }
    searchRecord.pvFrom[d][d] = g.currentFrom;
    searchRecord.pvTo[d][d] = g.currentTo;
    best = v;
    if (best >= beta) {
        searchRecord.bestFrom[d] = g.currentFrom;
        searchRecord.bestTo[d] = g.currentTo;
        return true;
    }
    if (best > alpha) alpha = best;
    return false;
}

// Makes the current move, scores it one ply deeper and takes it back. Returns whether it
// caused a cut-off.
template <bool WithEnclosed>
[[gnu::always_inline]] inline bool tryTrialMove(std::uint8_t d, Score& alpha, Score beta, Score& best) {
    ++searchRecord.searchNodes;
    MaskState saved;
    makeTrialMove<WithEnclosed>(saved);
    const Score v = scoreAfterMove(alpha, beta);
    unmakeTrialMove(saved);
    return recordScore(v, d, alpha, beta, best);
}

// Returns the score of a last-ply move from the counters it would leave.
template <bool WithEnclosed>
[[gnu::always_inline]] inline Score scoreOf(const CountsAfterMove& after) {
    return lastPlyScore<WithEnclosed>(after.ownPieces, after.otherPieces, after.ownMoves, after.otherMoves,
                                      after.ownEnclosed, after.otherEnclosed);
}

// Scores the current move, counted without making it at the last ply. Returns whether it
// caused a cut-off.
template <bool LastPly, bool WithEnclosed>
[[gnu::always_inline]] inline bool tryMove(const NodeMasks& node, const DestinationCounts& dest,
                                           std::uint8_t d, Score& alpha, Score beta, Score& best) {
    if constexpr (LastPly) {
        ++searchRecord.searchNodes;
        const Square from = game.currentFrom;
        const CountsAfterMove after = from == kNoSquare ? countsAfterGrow<WithEnclosed>(dest)
                                                        : countsAfterJump<WithEnclosed>(node, dest, from);
        const Score v = scoreOf<WithEnclosed>(after);
        return recordScore(v, d, alpha, beta, best);
    } else {
        return tryTrialMove<WithEnclosed>(d, alpha, beta, best);
    }
}

// Writes the history slot and currentFlips as making and taking back the last move tried
// at a last-ply node, which is in currentFrom/currentTo, would have left them.
[[gnu::always_inline]] inline void recordLastTried() {
    recordMove(flipRecord(game.sideToMove, game.currentTo));
}

// Returns beta for a node that cut off, recording the move at the last ply.
template <bool LastPly>
[[gnu::always_inline]] inline Score cutOff(Score beta) {
    if constexpr (LastPly) recordLastTried();
    return beta;
}

// Returns the value of the node's best move: the stored move first, then every other
// legal move in the generator's order. At the last ply the counting shared by the moves
// into a destination is done once.
template <bool LastPly, bool WithEnclosed>
[[gnu::always_inline]] inline Score searchMoves(std::uint8_t d, Score alpha, Score beta) {
    GameState& g = game;
    const Side s = g.sideToMove;
    Score best = 0;
    const Square storedFrom = searchRecord.bestFrom[d];
    const Square storedTo = searchRecord.bestTo[d];
    NodeMasks node{};
    if constexpr (LastPly) node = nodeMasks<WithEnclosed, true>(s);
    DestinationCounts dest{};
    if (isLegalMove(storedFrom, storedTo)) {
        g.currentFrom = storedFrom;
        g.currentTo = storedTo;
        if constexpr (LastPly) dest = destinationCounts<WithEnclosed>(node, storedTo);
        if (tryMove<LastPly, WithEnclosed>(node, dest, d, alpha, beta, best)) return cutOff<LastPly>(beta);
    }

    const bool cut = forEachMove(
        s,
        [&](Square to) __attribute__((always_inline)) {
            dest.to = to;
            if constexpr (LastPly) dest = destinationCounts<WithEnclosed>(node, to);
        },
        [&](Square from, Square to) __attribute__((always_inline)) {
            if (from == storedFrom && to == storedTo) return false;
            g.currentFrom = from;
            g.currentTo = to;
            return tryMove<LastPly, WithEnclosed>(node, dest, d, alpha, beta, best);
        });
    if (cut) return cutOff<LastPly>(beta);

    if constexpr (LastPly) recordLastTried();
    g.currentFrom = searchRecord.bestFrom[d] = searchRecord.pvFrom[d][d];
    g.currentTo = searchRecord.bestTo[d] = searchRecord.pvTo[d][d];
    return best;
}

// Return the node's value with the evaluation's phase fixed, each built for processors
// with and without popcount.
[[TULKA_CLONED]] Score searchWithoutEnclosed(std::uint8_t d, Score alpha, Score beta) {
    return d == 0 ? searchMoves<true, false>(d, alpha, beta) : searchMoves<false, false>(d, alpha, beta);
}

[[TULKA_CLONED]] Score searchWithEnclosed(std::uint8_t d, Score alpha, Score beta) {
    return d == 0 ? searchMoves<true, true>(d, alpha, beta) : searchMoves<false, true>(d, alpha, beta);
}

}  // namespace

Score search(Score alpha, Score beta) {
    GameState& g = game;
    const std::uint8_t d = searchRecord.remainingDepth;
    if (d >= kInterruptibleDepth && thinkLimitReached(searchRecord.searchNodes)) return beta;

    if (g.moveCount[g.sideToMove] == 0) {
        g.currentFrom = kNoSquare;
        g.currentTo = kPassSquare;
        Score best = 0;
        Score passAlpha = alpha;
        return tryTrialMove<true>(d, passAlpha, beta, best) ? beta : best;
    }
    return searchRecord.phaseFlag ? searchWithEnclosed(d, alpha, beta)
                                  : searchWithoutEnclosed(d, alpha, beta);
}

}  // namespace tulka

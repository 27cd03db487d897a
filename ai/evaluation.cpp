// Scoring a position after a trial move: finished games, the deeper search and the static score.
#include "ai/think.h"

namespace tulka {

namespace {

constexpr Score kEven = 0x8000;
constexpr Score kWonBase = 0xFFC0;
constexpr Score kLostBase = 0x0040;
constexpr int kPlayableCells = 61;

constexpr Score wrap(int value) { return static_cast<Score>(value); }

}  // namespace

Score scoreAfterMove(Score alpha, Score beta) {
    GameState& g = game;
    const Side s = g.sideToMove;
    const Side o = s ^ 1;
    const int margin = static_cast<std::int8_t>(g.pieceCount[s] - g.pieceCount[o]);

    if (g.moveCount[kO] == 0 && g.moveCount[kX] == 0) {
        if (margin > 0) return wrap(kWonBase + margin);
        if (margin == 0) return kEven;
        return wrap(kLostBase + margin);
    }

    if (g.remainingDepth != 0) {
        g.sideToMove ^= 1;
        ++g.moveNumber;
        --g.remainingDepth;
        const Score v = search(wrap(-beta), wrap(-alpha));
        g.sideToMove ^= 1;
        --g.moveNumber;
        ++g.remainingDepth;
        return wrap(-v);
    }

    const int openCells = kPlayableCells - g.blockedCount;
    if (g.moveCount[o] == 0 && openCells - g.pieceCount[o] > g.pieceCount[o])
        return wrap(kWonBase + margin);
    if (g.moveCount[s] == 0 && openCells - g.pieceCount[s] > g.pieceCount[s])
        return wrap(kLostBase + margin);

    const int mobility = g.moveCount[s] - g.moveCount[o];
    if (g.phaseFlag == 0) return wrap(kEven + 256 * margin + mobility);
    const int enclosed = g.enclosedCount[s] - g.enclosedCount[o];
    if (g.variantFlag == 1) return wrap(kEven + 256 * margin + enclosed);
    return wrap(kEven + 256 * (margin + enclosed) + mobility);
}

}  // namespace tulka

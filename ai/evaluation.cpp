// Scoring a position after a trial move: finished games, the deeper search and the static score.
#include "ai/last_ply_score.h"
#include "ai/search_record.h"
#include "ai/think.h"
#include "engine/child_step.h"

namespace tulka {

Score scoreAfterMove(Score alpha, Score beta) {
    GameState& g = game;
    const bool finished = g.moveCount[kO] == 0 && g.moveCount[kX] == 0;
    if (searchRecord.remainingDepth != 0 && !finished) {
        return valueFromChild([&] {
            --searchRecord.remainingDepth;
            const Score v = search(static_cast<Score>(-beta), static_cast<Score>(-alpha));
            ++searchRecord.remainingDepth;
            return v;
        });
    }
    const Side s = g.sideToMove;
    const Side o = s ^ 1;
    return lastPlyScore(g.pieceCount[s], g.pieceCount[o], g.moveCount[s], g.moveCount[o], g.enclosedCount[s],
                        g.enclosedCount[o]);
}

}  // namespace tulka

/*
 * Hands the move in currentFrom/currentTo to the makeMasksOnly instance that matches the phase
 * flag.
 */
#include "ai/trial_move.h"

namespace tulka::fast {

// The popcnt clone is chosen at run time, so processors without that instruction still work.
[[gnu::target_clones("default", "popcnt")]] void makeTrial() {
    const GameState& g = game;
    if (g.phaseFlag)
        makeMasksOnly<true>(g.sideToMove, {g.currentFrom, g.currentTo});
    else
        makeMasksOnly<false>(g.sideToMove, {g.currentFrom, g.currentTo});
}

}  // namespace tulka::fast

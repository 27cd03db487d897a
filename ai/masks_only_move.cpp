/*
 * Makes a trial move with enclosed counts only when phaseFlag is set.
 */
#include "ai/masks_only_move.h"
#include "ai/search_record.h"

namespace tulka::fast {

// Leaves sideToMove unchanged; a pass writes nothing.
[[TULKA_CLONED]] void makeTrial(Move move) {
    const Side s = game.sideToMove;
    if (searchRecord.phaseFlag)
        makeMasksOnly<true>(s, move);
    else
        makeMasksOnly<false>(s, move);
}

}  // namespace tulka::fast

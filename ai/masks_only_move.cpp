#include "ai/masks_only_move.h"
#include "ai/search_record.h"

namespace tulka::fast {

[[TULKA_CLONED]] void makeTrial() {
    const GameState& g = game;
    if (searchRecord.phaseFlag)
        makeMasksOnly<true>(g.sideToMove, {g.currentFrom, g.currentTo});
    else
        makeMasksOnly<false>(g.sideToMove, {g.currentFrom, g.currentTo});
}

}  // namespace tulka::fast

// The search's own record: the principal variations and the stored move of each depth,
// the depth left below the node, the evaluation's flags and the node count.
#pragma once

#include <cstdint>

#include "engine/game_state.h"

namespace tulka {

struct SearchRecord {
    // Row d holds the best line found at depth d, its moves from the root down.
    Square pvTo[kMaxSearchPlies][kMaxSearchPlies] = {};
    Square pvFrom[kMaxSearchPlies][kMaxSearchPlies] = {};
    Square bestTo[kMaxSearchPlies + 1] = {};
    Square bestFrom[kMaxSearchPlies + 1] = {};
    std::uint8_t remainingDepth = 0;
    std::uint8_t phaseFlag = 0;
    std::uint8_t variantFlag = 0;
    std::uint64_t searchNodes = 0;  // trial moves of the think under way or the last, over all threads
    Score thinkScore = 0;           // the last iteration's score, for the side to move
};

// The search record, statically allocated: the thinking thread's, and in each helper
// thread of the search a copy of it.
[[gnu::tls_model("local-exec")]] extern constinit thread_local SearchRecord searchRecord;

}  // namespace tulka

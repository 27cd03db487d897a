// The step from a node into the position its trial move has left, shared by every search.
#pragma once

#include "engine/game_state.h"

namespace tulka {

// Returns what search() returns when run on the position the trial move just made has left:
// with the other side to move and, AdvancingMoveNumber, one move on; then puts both back.
// (The last ply of the game's search reads no move number.)
template <bool AdvancingMoveNumber = true, class Search>
[[gnu::always_inline]] inline auto inChild(Search search) {
    GameState& g = game;
    g.sideToMove ^= 1;
    if constexpr (AdvancingMoveNumber) ++g.moveNumber;
    const auto result = search();
    if constexpr (AdvancingMoveNumber) --g.moveNumber;
    g.sideToMove ^= 1;
    return result;
}

// Returns the value of the trial move just made for its mover: the negation of the value
// search() finds for the other side in the position it leaves.
template <bool AdvancingMoveNumber = true, class Search>
[[gnu::always_inline]] inline auto valueFromChild(Search search) {
    const auto childValue = inChild<AdvancingMoveNumber>(search);
    return static_cast<decltype(childValue)>(-childValue);
}

}  // namespace tulka

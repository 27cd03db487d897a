// The score of a position that is not searched further: a finished game or the
// static score from the counters, for the side that has just moved.
#pragma once

#include <cstdint>

#include "engine/game_state.h"

namespace tulka {

inline constexpr Score kEvenScore = 0x8000;
inline constexpr Score kWonBase = 0xFFC0;
inline constexpr Score kLostBase = 0x0040;

// Returns the score for side s, who has just moved, of the position with these counters:
// a finished game first, then the lost and won shortcuts, then the static terms.
inline Score lastPlyScore(Side s, const std::uint8_t pieceCount[2], const std::uint8_t moveCount[2],
                          const std::uint8_t enclosedCount[2]) {
    const GameState& g = game;
    const Side o = s ^ 1;
    const int margin = static_cast<std::int8_t>(pieceCount[s] - pieceCount[o]);
    if (moveCount[kO] == 0 && moveCount[kX] == 0) {
        if (margin > 0) return static_cast<Score>(kWonBase + margin);
        if (margin == 0) return kEvenScore;
        return static_cast<Score>(kLostBase + margin);
    }
    const int openCells = 61 - g.blockedCount;
    if (moveCount[o] == 0 && openCells - pieceCount[o] > pieceCount[o])
        return static_cast<Score>(kWonBase + margin);
    if (moveCount[s] == 0 && openCells - pieceCount[s] > pieceCount[s])
        return static_cast<Score>(kLostBase + margin);
    const int mobility = moveCount[s] - moveCount[o];
    if (g.phaseFlag == 0) return static_cast<Score>(kEvenScore + 256 * margin + mobility);
    const int enclosed = enclosedCount[s] - enclosedCount[o];
    if (g.variantFlag == 1) return static_cast<Score>(kEvenScore + 256 * margin + enclosed);
    return static_cast<Score>(kEvenScore + 256 * (margin + enclosed) + mobility);
}

}  // namespace tulka

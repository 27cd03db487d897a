// The score of a position that is not searched further: a finished game or the
// static score from the counters, for the side that has just moved.
#pragma once

#include <cstdint>

#include "ai/search_record.h"
#include "engine/cell_masks.h"
#include "engine/game_state.h"

namespace tulka {

inline constexpr Score kEvenScore = 0x8000;
inline constexpr Score kWonBase = 0xFFC0;
inline constexpr Score kLostBase = 0x0040;
// A static value is kPieceWeight per piece of margin plus a low term below it.
inline constexpr int kPieceWeight = 256;

// Returns the score for the side that has just moved ("own") of the position with these
// counters: a finished game first, then the lost and won shortcuts, then the static terms,
// the enclosed pieces only counting WithEnclosed (phaseFlag set).
template <bool WithEnclosed>
inline Score lastPlyScore(int ownPieces, int otherPieces, int ownMoves, int otherMoves, int ownEnclosed,
                          int otherEnclosed) {
    const GameState& g = game;
    const int margin = static_cast<std::int8_t>(ownPieces - otherPieces);
    if (ownMoves == 0 && otherMoves == 0) {
        if (margin > 0) return static_cast<Score>(kWonBase + margin);
        if (margin == 0) return kEvenScore;
        return static_cast<Score>(kLostBase + margin);
    }
    const int openCells = kPlayableCells - g.blockedCount;
    if (otherMoves == 0 && openCells - otherPieces > otherPieces)
        return static_cast<Score>(kWonBase + margin);
    if (ownMoves == 0 && openCells - ownPieces > ownPieces) return static_cast<Score>(kLostBase + margin);
    const int mobility = ownMoves - otherMoves;
    if constexpr (!WithEnclosed) return static_cast<Score>(kEvenScore + kPieceWeight * margin + mobility);
    const int enclosed = ownEnclosed - otherEnclosed;
    if (searchRecord.variantFlag == 1)
        return static_cast<Score>(kEvenScore + kPieceWeight * margin + enclosed);
    return static_cast<Score>(kEvenScore + kPieceWeight * (margin + enclosed) + mobility);
}

// Returns the score as above in the phase that phaseFlag gives.
inline Score lastPlyScore(int ownPieces, int otherPieces, int ownMoves, int otherMoves, int ownEnclosed,
                          int otherEnclosed) {
    if (searchRecord.phaseFlag)
        return lastPlyScore<true>(ownPieces, otherPieces, ownMoves, otherMoves, ownEnclosed, otherEnclosed);
    return lastPlyScore<false>(ownPieces, otherPieces, ownMoves, otherMoves, ownEnclosed, otherEnclosed);
}

}  // namespace tulka

/*
 * Works out a trial move's counters from the masks before the board changes, then makes the move
 * and stores them. Taking it back rewrites the board from the history slot and copies masks and
 * counters from the saved state, so trial moves must be undone last made first.
 */
#include "engine/trial_move.h"

#include "engine/counts_after_move.h"
#include "engine/move_making.h"

namespace tulka {

namespace {

// Makes the current move as makeTrialMove does.
template <bool WithEnclosed>
[[gnu::always_inline]] inline void makeCountedMove(MaskState& saved) {
    GameState& g = game;
    saved = maskState();
    if (g.currentTo == kPassSquare) {
        makeMoveKeeping<kKeepMasks>();
        return;
    }
    const Side side = g.sideToMove;
    // Must come before the make, which changes the masks this count starts from.
    const CountsAfterMove after = countsAfterMove<WithEnclosed>(side, g.currentFrom, g.currentTo);
    makeMoveKeeping<kKeepMasks>();
    g.pieceCount[side] = after.ownPieces;
    g.pieceCount[side ^ 1] = after.otherPieces;
    g.moveCount[side] = after.ownMoves;
    g.moveCount[side ^ 1] = after.otherMoves;
    g.enclosedCount[side] = after.ownEnclosed;
    g.enclosedCount[side ^ 1] = after.otherEnclosed;
}

// Make the current move for each phase, built for processors with and without popcount.
[[TULKA_CLONED]] void makeMoveWithoutEnclosed(MaskState& saved) { makeCountedMove<false>(saved); }

[[TULKA_CLONED]] void makeMoveWithEnclosed(MaskState& saved) { makeCountedMove<true>(saved); }

}  // namespace

template <bool WithEnclosed>
void makeTrialMove(MaskState& saved) {
    if constexpr (WithEnclosed)
        makeMoveWithEnclosed(saved);
    else
        makeMoveWithoutEnclosed(saved);
}

// The template's body is visible only here, so both forms are instantiated for callers elsewhere.
template void makeTrialMove<false>(MaskState&);
template void makeTrialMove<true>(MaskState&);

void unmakeTrialMove(const MaskState& saved) {
    GameState& g = game;
    unmakeMoveKeeping<kKeepBoard>();
    // The unmake has just reloaded currentTo from the slot; a pass changed no mask or counter, so
    // nothing needs restoring.
    if (g.currentTo == kPassSquare) return;
    setMaskState(saved);
}

}  // namespace tulka

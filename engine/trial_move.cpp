/*
 * Makes a move for the search by saving masks and counters, working out the new counters, then
 * changing only the board and masks. Taking it back rewrites the board and copies the saved values
 * over the rest, so each make needs its own SavedCounters, undone in reverse order.
 */
#include "engine/trial_move.h"

#include <cstring>

#include "engine/counts_after_move.h"
#include "engine/move_making.h"

namespace tulka {

namespace {

// Makes the current move as makeTrialMove does.
template <bool WithEnclosed>
[[gnu::always_inline]] inline void makeCountedMove(SavedCounters& saved) {
    GameState& g = game;
    std::memcpy(saved.pieceCount, g.pieceCount, 2);
    std::memcpy(saved.moveCount, g.moveCount, 2);
    std::memcpy(saved.enclosedCount, g.enclosedCount, 2);
    std::memcpy(saved.pieceMask, g.pieceMask, sizeof g.pieceMask);
    std::memcpy(saved.adjacentMask, g.adjacentMask, sizeof g.adjacentMask);
    saved.emptyMask = g.emptyMask;
    // A pass moves no piece, so the counters stand and unmakeTrialMove has nothing to copy back.
    if (g.currentTo == kPassSquare) {
        makeMoveKeeping<kKeepMasks>();
        return;
    }
    const Side side = g.sideToMove;
    // Counted before the make, because the masks must still show the position the move starts
    // from.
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
[[TULKA_CLONED]] void makeMoveWithoutEnclosed(SavedCounters& saved) { makeCountedMove<false>(saved); }

[[TULKA_CLONED]] void makeMoveWithEnclosed(SavedCounters& saved) { makeCountedMove<true>(saved); }

}  // namespace

template <bool WithEnclosed>
void makeTrialMove(SavedCounters& saved) {
    if constexpr (WithEnclosed)
        makeMoveWithEnclosed(saved);
    else
        makeMoveWithoutEnclosed(saved);
}

// The template's body is visible only here, so callers elsewhere link to these two instances.
template void makeTrialMove<false>(SavedCounters&);
template void makeTrialMove<true>(SavedCounters&);

void unmakeTrialMove(const SavedCounters& saved) {
    GameState& g = game;
    unmakeMoveKeeping<kKeepBoard>();
    // Deeper trial moves overwrite currentTo, so this test relies on it naming the move being
    // taken back, not the last one tried.
    if (g.currentTo == kPassSquare) return;
    // kKeepBoard left masks and counters as the move made them; these copies bring them back.
    std::memcpy(g.pieceMask, saved.pieceMask, sizeof g.pieceMask);
    std::memcpy(g.adjacentMask, saved.adjacentMask, sizeof g.adjacentMask);
    g.emptyMask = saved.emptyMask;
    std::memcpy(g.pieceCount, saved.pieceCount, 2);
    std::memcpy(g.moveCount, saved.moveCount, 2);
    std::memcpy(g.enclosedCount, saved.enclosedCount, 2);
}

}  // namespace tulka

#include "engine/perft.h"

#include "engine/cell_masks.h"
#include "engine/child_step.h"
#include "engine/counts_after_move.h"
#include "engine/move_generation.h"
#include "engine/trial_move.h"

namespace tulka {

namespace {

// Returns the number of moves of a side with these move counts for it and the other side,
// counting a forced pass as one.
inline std::uint64_t movesOf(std::uint8_t own, std::uint8_t other) {
    if (own != 0) return own;
    return other != 0 ? 1 : 0;
}

// Returns the leaves one ply below the side's move into dest (from 0 for a grow): the other
// side's moves in the counters it would leave, counted without making it.
inline std::uint64_t leavesAfter(const NodeMasks& node, const DestinationCounts& dest, Square from) {
    const CountsAfterMove after =
        from == kNoSquare ? countsAfterGrow<false>(dest) : countsAfterJump<false>(node, dest, from);
    return movesOf(after.otherMoves, after.ownMoves);
}

// Returns the leaves below the current move, made as a trial move for depth - 1 plies.
std::uint64_t perftBelowTrialMove(int depth) {
    MaskState saved;
    makeTrialMove<false>(saved);
    const std::uint64_t nodes = inChild([&] { return perft(depth - 1); });
    unmakeTrialMove(saved);
    return nodes;
}

}  // namespace

[[TULKA_CLONED]] std::uint64_t perft(int depth) {
    GameState& g = game;
    const Side side = g.sideToMove;
    if (depth == 0) return 1;
    if (depth == 1) return movesOf(g.moveCount[side], g.moveCount[side ^ 1]);
    if (g.moveCount[side] == 0) {
        if (g.moveCount[side ^ 1] == 0) return 0;
        g.currentFrom = kNoSquare;
        g.currentTo = kPassSquare;
        return perftBelowTrialMove(depth);
    }
    std::uint64_t nodes = 0;
    if (depth == 2) {
        const NodeMasks node = nodeMasks<false, true>(side);
        DestinationCounts dest{};
        forEachMove(
            side,
            [&](Square to) __attribute__((always_inline)) { dest = destinationCounts<false>(node, to); },
            [&](Square from, Square) __attribute__((always_inline)) {
                nodes += leavesAfter(node, dest, from);
                return false;
            });
        return nodes;
    }
    forEachMove(side, [&](Square from, Square to) {
        g.currentFrom = from;
        g.currentTo = to;
        nodes += perftBelowTrialMove(depth);
        return false;
    });
    return nodes;
}

}  // namespace tulka

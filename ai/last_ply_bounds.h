// Bounds on how much one move can change the counters the static score reads, from its
// flip count alone: they let the last ply skip moves that cannot reach the window.
#pragma once

#include <algorithm>

namespace tulka {

// Returns the most empty cells, other than the destination, next to the destination or to
// one of the pieces it flips: six around it, three more beyond each flipped piece, at most
// the other seventeen cells within two steps.
constexpr int cellsAroundFlips(int flips) { return std::min(6 + 2 * flips, 18 - flips); }

// Returns the most one move can raise the mover's moves minus the other side's. The jump
// pairs of the destination's ring give 12 (a jump loses its own pair, but its source
// adds 12 more), each flipped piece moves at most 12 ring pairs from one side to the
// other, and the grow destinations change only around the destination and the flips.
constexpr int mobilityGainBound(int flips, bool jump) {
    const int ringPairs = jump ? 11 + 12 : 12;
    const int ownGrowsGained = 1 + cellsAroundFlips(flips);
    const int otherGrowsLost = 1 + std::min(5 * flips, cellsAroundFlips(flips));
    return ringPairs + 24 * flips + ownGrowsGained + otherGrowsLost;
}

// Returns the most moves one move can take from the other side: the ring pairs of the
// flipped pieces and those into the destination, and grow destinations around the flips.
constexpr int otherMovesLossBound(int flips) {
    return 12 * flips + 12 + 1 + std::min(5 * flips, cellsAroundFlips(flips));
}

// Returns the most one move can lower the mover's moves minus the other side's: the
// destination's ring pairs, a jump's source and the grow destinations it leaves; flipped
// pieces only raise it.
constexpr int mobilityLossBound(bool jump) { return jump ? 12 + 10 + 7 + 1 : 12 + 1 + 1; }

// Returns the most moves one move can take from the mover itself.
constexpr int ownMovesLossBound(bool jump) { return jump ? 12 + 10 + 7 : 12 + 1; }

}  // namespace tulka

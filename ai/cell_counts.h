// Counts kept for every cell at once in three bit planes (ones, twos, fours): how many
// cells of a mask lie around each cell, raised and lowered a cell or a mask at a time.
#pragma once

#include "engine/counts_after_move.h"

namespace tulka::fast {

// Adds one to the counts, kept in bit planes, of the cells of the mask.
[[gnu::always_inline]] inline void countUp(CellMask (&count)[3], CellMask cells) {
    const CellMask carry = count[0] & cells;
    count[0] ^= cells;
    count[2] ^= count[1] & carry;
    count[1] ^= carry;
}

// Takes one from the counts, kept in bit planes, of the cells of the mask.
[[gnu::always_inline]] inline void countDown(CellMask (&count)[3], CellMask cells) {
    const CellMask borrow = ~count[0] & cells;
    count[0] ^= cells;
    count[2] ^= ~count[1] & borrow;
    count[1] ^= borrow;
}

// Adds to the counts, kept in bit planes, the cells of the mask around every cell: a
// direction at a time.
[[gnu::always_inline]] inline void countAround(CellMask (&count)[3], CellMask cells) {
#pragma GCC unroll 6
    for (int d = 0; d < 6; ++d) countUp(count, neighboursInDirection(cells, d));
}

}  // namespace tulka::fast

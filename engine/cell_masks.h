// 61-bit masks of the playable cells, one bit per cell in square order, that
// mirror the board for the search's generation and its last-ply counting.
#pragma once

#include <array>
#include <cstdint>

#include "engine/board.h"
#include "engine/game_state.h"

namespace tulka {

using CellMask = std::uint64_t;

inline constexpr int kPlayableCells = 61;

// Returns the square of each of the 61 cells, in increasing square order.
inline constexpr std::array<Square, kPlayableCells> kCellSquare = [] {
    std::array<Square, kPlayableCells> squares{};
    int cell = 0;
    for (int square = kFirstSquare; square <= kLastSquare; ++square)
        if (isPlayable(square)) squares[cell++] = static_cast<Square>(square);
    return squares;
}();

// Returns the one-bit mask of each playable square; 0 for every other index.
inline constexpr std::array<CellMask, kBoardCells> kCellBit = [] {
    std::array<CellMask, kBoardCells> bits{};
    for (int cell = 0; cell < kPlayableCells; ++cell) bits[kCellSquare[cell]] = CellMask{1} << cell;
    return bits;
}();

// Returns for each square the mask of the playable cells at the given offsets from it.
template <const auto& Offsets>
constexpr std::array<CellMask, kBoardCells> offsetMasks() {
    std::array<CellMask, kBoardCells> masks{};
    for (int square = kFirstSquare; square <= kLastSquare; ++square) {
        if (!isPlayable(square)) continue;
        for (int offset : Offsets) masks[square] |= kCellBit[square + offset];
    }
    return masks;
}

inline constexpr std::array<CellMask, kBoardCells> kNeighbourMask = offsetMasks<kNeighbourOffsets>();
inline constexpr std::array<CellMask, kBoardCells> kRingMask = offsetMasks<kRingOffsets>();

// The mask of all 61 playable cells.
inline constexpr CellMask kPlayableMask = (CellMask{1} << kPlayableCells) - 1;

// The hottest functions are also built for processors with popcount and for those with the
// x86-64-v3 bit instructions (tzcnt, blsr, andn, shlx...); the program picks one at start.
#define TULKA_CLONED gnu::target_clones("default", "popcnt", "arch=x86-64-v3")

// Returns the number of cells in the mask: one instruction inside the cloned functions'
// builds for newer processors, a library call elsewhere.
constexpr int countCells(CellMask mask) { return __builtin_popcountll(mask); }

// Returns the square of the lowest cell in a non-empty mask.
inline Square lowestSquare(CellMask mask) { return kCellSquare[__builtin_ctzll(mask)]; }

// Returns the bit of the highest cell in a non-empty mask.
inline CellMask highestBit(CellMask mask) { return CellMask{1} << (63 - __builtin_clzll(mask)); }

// Returns the square of the highest cell in a non-empty mask.
inline Square highestSquare(CellMask mask) { return kCellSquare[63 - __builtin_clzll(mask)]; }

// Returns the cells in the second ring of any of the pieces: where they can jump to.
inline CellMask ringReach(CellMask pieces) {
    CellMask reach = 0;
    for (CellMask m = pieces; m != 0; m &= m - 1) reach |= kRingMask[lowestSquare(m)];
    return reach;
}

// Returns the empty cells that the side can move to, by a grow or a jump.
inline CellMask moveTargets(Side side) {
    return game.emptyMask & (game.adjacentMask[side] | ringReach(game.pieceMask[side]));
}

// Rebuilds the masks from the board and adjacentCount, after cells were written directly.
void syncCellMasks();

// Returns for each cell index (a mask's bit number) the mask of the given cells around it,
// sparing the square lookup in the loops over a mask's cells.
constexpr std::array<CellMask, 64> byCellIndex(const std::array<CellMask, kBoardCells>& bySquare) {
    std::array<CellMask, 64> masks{};
    for (int cell = 0; cell < kPlayableCells; ++cell) masks[cell] = bySquare[kCellSquare[cell]];
    return masks;
}
inline constexpr std::array<CellMask, 64> kNeighboursOfCell = byCellIndex(kNeighbourMask);
inline constexpr std::array<CellMask, 64> kRingOfCell = byCellIndex(kRingMask);

// Returns the mask of the given cells around the lowest cell of a non-empty mask.
inline CellMask neighboursOfLowest(CellMask m) { return kNeighboursOfCell[__builtin_ctzll(m)]; }
inline CellMask ringOfLowest(CellMask m) { return kRingOfCell[__builtin_ctzll(m)]; }

// Returns the mask's lowest cell alone when the condition holds, else nothing: for loops
// that set bits without branches where the condition is hard to predict.
inline CellMask lowestIf(CellMask m, bool condition) { return m & -m & -CellMask{condition}; }

// Returns the adjacency mask without those candidate cells that no piece of pieces touches.
inline CellMask dropUnreached(CellMask adjacent, CellMask candidates, CellMask pieces) {
    for (CellMask m = candidates & adjacent; m != 0; m &= m - 1)
        adjacent &= ~lowestIf(m, (neighboursOfLowest(m) & pieces) == 0);
    return adjacent;
}

}  // namespace tulka

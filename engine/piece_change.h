// The one update of a cell's piece behind the game's piece operations and the search's
// trial moves; what it keeps in step with the board is chosen at compile time.
#pragma once

#include <cstdint>

#include "engine/board.h"
#include "engine/cell_masks.h"
#include "engine/game_state.h"
#include "engine/pieces.h"

namespace tulka {

// What a piece change keeps in step with the board cell.
struct PieceKeeping {
    bool counts;  // the per-square tables and the per-side counters
    bool masks;   // the cell masks
    bool redraw;  // the cell on the screen, while displayUpdates is set
};

// The game's moves and the editor keep everything.
inline constexpr PieceKeeping kKeepAll{true, true, true};
// A trial move keeps the masks; its counters come from counting the move beforehand.
inline constexpr PieceKeeping kKeepMasks{false, true, false};
// Taking a trial move back writes the board; the rest is restored from a saved copy.
inline constexpr PieceKeeping kKeepBoard{false, false, false};

enum class PieceChange : std::uint8_t {
    kPlace,   // a piece of side onto an empty cell
    kRemove,  // side's piece off the cell
    kFlip,    // the other side's piece on the cell becomes side's
};

// Takes out of the side's adjacency mask the candidate cells no piece of the side is next to.
inline void dropUnreachedOf(Side side, CellMask candidates) {
    GameState& g = game;
    g.adjacentMask[side] = dropUnreached(g.adjacentMask[side], candidates, g.pieceMask[side]);
}

// Updates the cell masks for the change on the square.
template <PieceChange C>
[[gnu::always_inline]] inline void changeMasks(Side side, Square square) {
    GameState& g = game;
    const CellMask bit = kCellBit[square];
    if constexpr (C == PieceChange::kPlace) {
        g.emptyMask &= ~bit;
        g.pieceMask[side] |= bit;
        g.adjacentMask[side] |= kNeighbourMask[square];
    } else if constexpr (C == PieceChange::kRemove) {
        g.emptyMask |= bit;
        g.pieceMask[side] &= ~bit;
        dropUnreachedOf(side, kNeighbourMask[square]);
    } else {
        g.pieceMask[side ^ 1] &= ~bit;
        g.pieceMask[side] |= bit;
        g.adjacentMask[side] |= kNeighbourMask[square];
        dropUnreachedOf(side ^ 1, kNeighbourMask[square]);
    }
}

// Updates the per-square tables and the counters for the change on the square, whose
// cell already holds its new value. The moves a side gains or loses are summed in locals
// and added to moveCount once: the byte counter ends the same, and the table updates need
// not wait on its stores.
template <PieceChange C>
[[gnu::always_inline]] inline void changeCounts(Side side, Square square) {
    GameState& g = game;
    if constexpr (C == PieceChange::kFlip) {
        const Side old = side ^ 1;
        if (g.openNeighbourCount[square] == 0) {
            --g.enclosedCount[old];
            ++g.enclosedCount[side];
        }
        --g.pieceCount[old];
        ++g.pieceCount[side];
        int oldMoves = 0;
        int newMoves = 0;
        forEachOffset<kNeighbourOffsets>([&](int d) {
            const int n = square + d;
            const bool empty = g.board[n] == kEmpty;
            if (--g.adjacentCount[old][n] == 0 && empty) --oldMoves;
            if (++g.adjacentCount[side][n] == 1 && empty) ++newMoves;
        });
        int jumps = 0;  // the jumps from the square change hands
        forEachOffset<kRingOffsets>([&](int r) {
            const int x = square + r;
            ++g.jumpSourceCount[side][x];
            --g.jumpSourceCount[old][x];
            if (g.board[x] == kEmpty) ++jumps;
        });
        g.moveCount[old] += oldMoves - jumps;
        g.moveCount[side] += newMoves + jumps;
    } else {
        // Placing counts up by one where removing counts down. A grow destination comes or
        // goes where adjacentCount crosses between 0 and 1, an enclosed piece where
        // openNeighbourCount does; crossed is the value adjacentCount lands on (1 after
        // placing, 0 after removing) and openNeighbourCount lands on the other.
        constexpr int step = C == PieceChange::kPlace ? 1 : -1;
        constexpr std::uint8_t crossed = step > 0 ? 1 : 0;
        if (g.openNeighbourCount[square] == 0) g.enclosedCount[side] += step;
        if (g.adjacentCount[kO][square]) g.moveCount[kO] -= step;
        if (g.adjacentCount[kX][square]) g.moveCount[kX] -= step;
        g.pieceCount[side] += step;
        int ownMoves = 0;
        forEachOffset<kNeighbourOffsets>([&](int d) {
            const int n = square + d;
            const CellValue v = g.board[n];
            g.adjacentCount[side][n] += step;
            if (g.adjacentCount[side][n] == crossed && v == kEmpty) ownMoves += step;
            g.openNeighbourCount[n] -= step;
            if (g.openNeighbourCount[n] == 1 - crossed && (v == kOPiece || v == kXPiece))
                g.enclosedCount[v - 1] += step;
        });
        forEachOffset<kRingOffsets>([&](int r) {
            const int x = square + r;
            const CellValue v = g.board[x];
            g.jumpSourceCount[side][x] += step;
            if (v == kEmpty)
                ownMoves += step;
            else if (v == kOPiece || v == kXPiece)
                g.moveCount[v - 1] -= step;
        });
        g.moveCount[side] += ownMoves;
    }
}

// Changes the piece on the square (side is the piece's side, for a flip its new side) and
// keeps what K asks for in step with it.
template <PieceKeeping K, PieceChange C>
[[gnu::always_inline]] inline void changePiece(Side side, Square square) {
    game.board[square] = C == PieceChange::kRemove ? kEmpty : pieceOf(side);
    if constexpr (K.masks) changeMasks<C>(side, square);
    if constexpr (K.counts) changeCounts<C>(side, square);
    if constexpr (K.redraw)
        if (game.displayUpdates) redrawCell(square);
}

}  // namespace tulka

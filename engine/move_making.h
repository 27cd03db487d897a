// Make and unmake of the current move over the piece change, for the game's moves and
// the search's trial moves alike.
#pragma once

#include <cstdint>

#include "engine/board.h"
#include "engine/game_state.h"
#include "engine/moves.h"
#include "engine/piece_change.h"

namespace tulka {

// Makes currentFrom/currentTo for sideToMove, keeping what K asks for, and records it in
// slot moveNumber: the jumping piece leaves first, then the destination is filled and
// the opponent pieces next to it are flipped in neighbour order.
template <PieceKeeping K>
[[gnu::always_inline]] inline void makeMoveKeeping() {
    GameState& g = game;
    const Side side = g.sideToMove;
    const Square to = g.currentTo;
    std::uint8_t flips = 0;
    if (to != kPassSquare) {
        if (g.currentFrom != kNoSquare) changePiece<K, PieceChange::kRemove>(side, g.currentFrom);
        changePiece<K, PieceChange::kPlace>(side, to);
        const CellValue opponent = pieceOf(side ^ 1);
        int bit = 1;
        forEachOffset<kNeighbourOffsets>([&](int d) {
            if (g.board[to + d] == opponent) {
                changePiece<K, PieceChange::kFlip>(side, static_cast<Square>(to + d));
                flips |= bit;
            }
            bit <<= 1;
        });
    }
    recordMove(flips);
}

// Takes back the move recorded in slot moveNumber, keeping what K asks for, in the mirror
// order of the make; sideToMove is the side that made it.
template <PieceKeeping K>
[[gnu::always_inline]] inline void unmakeMoveKeeping() {
    GameState& g = game;
    const Side side = g.sideToMove;
    g.currentFrom = g.historyFrom[g.moveNumber];
    g.currentTo = g.historyTo[g.moveNumber];
    g.currentFlips = g.historyFlips[g.moveNumber];
    const Square to = g.currentTo;
    if (to == kPassSquare) return;
    if (g.currentFrom != kNoSquare) changePiece<K, PieceChange::kPlace>(side, g.currentFrom);
    changePiece<K, PieceChange::kRemove>(side, to);
    const std::uint8_t flips = g.currentFlips;
    int bit = 1;
    forEachOffset<kNeighbourOffsets>([&](int d) {
        if (flips & bit) changePiece<K, PieceChange::kFlip>(side ^ 1, static_cast<Square>(to + d));
        bit <<= 1;
    });
}

}  // namespace tulka

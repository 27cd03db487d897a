#include "engine/pieces.h"

#include "engine/board.h"
#include "engine/cell_masks.h"

namespace tulka {

namespace {

// Redraws the changed cell while the board on the screen follows the game.
inline void showCell(Square square) {
    if (game.displayUpdates) redrawCell(square);
}

}  // namespace

// The moves a side gains or loses are summed in locals and added to moveCount once
// at the end: the byte counter ends the same, and the table updates need not wait
// on its stores.

void placePiece(Side side, Square square) {
    GameState& g = game;
    g.board[square] = pieceOf(side);
    g.emptyMask &= ~kCellBit[square];
    g.pieceMask[side] |= kCellBit[square];
    g.adjacentMask[side] |= kNeighbourMask[square];
    if (g.openNeighbourCount[square] == 0) ++g.enclosedCount[side];
    if (g.adjacentCount[kO][square]) --g.moveCount[kO];
    if (g.adjacentCount[kX][square]) --g.moveCount[kX];
    ++g.pieceCount[side];
    int ownMoves = 0;
    forEachOffset<kNeighbourOffsets>([&](int d) {
        const int n = square + d;
        const CellValue v = g.board[n];
        if (++g.adjacentCount[side][n] == 1 && v == kEmpty) ++ownMoves;
        if (--g.openNeighbourCount[n] == 0 && (v == kOPiece || v == kXPiece))
            ++g.enclosedCount[v - 1];
    });
    forEachOffset<kRingOffsets>([&](int r) {
        const int x = square + r;
        const CellValue v = g.board[x];
        ++g.jumpSourceCount[side][x];
        if (v == kEmpty)
            ++ownMoves;
        else if (v == kOPiece || v == kXPiece)
            --g.moveCount[v - 1];
    });
    g.moveCount[side] += ownMoves;
    showCell(square);
}

void removePiece(Side side, Square square) {
    GameState& g = game;
    g.board[square] = kEmpty;
    g.emptyMask |= kCellBit[square];
    g.pieceMask[side] &= ~kCellBit[square];
    if (g.openNeighbourCount[square] == 0) --g.enclosedCount[side];
    if (g.adjacentCount[kO][square]) ++g.moveCount[kO];
    if (g.adjacentCount[kX][square]) ++g.moveCount[kX];
    --g.pieceCount[side];
    int ownMoves = 0;
    forEachOffset<kNeighbourOffsets>([&](int d) {
        const int n = square + d;
        const CellValue v = g.board[n];
        if (--g.adjacentCount[side][n] == 0) {
            g.adjacentMask[side] &= ~kCellBit[n];
            if (v == kEmpty) --ownMoves;
        }
        if (++g.openNeighbourCount[n] == 1 && (v == kOPiece || v == kXPiece))
            --g.enclosedCount[v - 1];
    });
    forEachOffset<kRingOffsets>([&](int r) {
        const int x = square + r;
        const CellValue v = g.board[x];
        --g.jumpSourceCount[side][x];
        if (v == kEmpty)
            --ownMoves;
        else if (v == kOPiece || v == kXPiece)
            ++g.moveCount[v - 1];
    });
    g.moveCount[side] += ownMoves;
    showCell(square);
}

void flipPiece(Side newSide, Square square) {
    GameState& g = game;
    const Side old = newSide ^ 1;
    g.board[square] = pieceOf(newSide);
    turnPieceMasks(newSide, square);
    if (g.openNeighbourCount[square] == 0) {
        --g.enclosedCount[old];
        ++g.enclosedCount[newSide];
    }
    --g.pieceCount[old];
    ++g.pieceCount[newSide];
    int oldMoves = 0;
    int newMoves = 0;
    forEachOffset<kNeighbourOffsets>([&](int d) {
        const int n = square + d;
        const bool empty = g.board[n] == kEmpty;
        if (--g.adjacentCount[old][n] == 0) {
            g.adjacentMask[old] &= ~kCellBit[n];
            if (empty) --oldMoves;
        }
        if (++g.adjacentCount[newSide][n] == 1 && empty) ++newMoves;
    });
    int jumps = 0;  // the jumps from the square change hands
    forEachOffset<kRingOffsets>([&](int r) {
        const int x = square + r;
        ++g.jumpSourceCount[newSide][x];
        --g.jumpSourceCount[old][x];
        if (g.board[x] == kEmpty) ++jumps;
    });
    g.moveCount[old] += oldMoves - jumps;
    g.moveCount[newSide] += newMoves + jumps;
    showCell(square);
}

}  // namespace tulka

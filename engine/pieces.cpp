#include "engine/pieces.h"

#include "engine/board.h"
#include "engine/cell_masks.h"
#include "ui/display.h"

namespace tulka {

namespace {

// Redraws the changed cell while the board on the screen follows the game.
inline void redrawCell(Square square) {
    if (game.displayUpdates) {
        locateCell(square);
        drawCell(game.board[square]);
    }
}

}  // namespace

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
    forEachOffset<kNeighbourOffsets>([&](int d) {
        const int n = square + d;
        const CellValue v = g.board[n];
        if (++g.adjacentCount[side][n] == 1 && v == kEmpty) ++g.moveCount[side];
        if (--g.openNeighbourCount[n] == 0 && (v == kOPiece || v == kXPiece))
            ++g.enclosedCount[v - 1];
    });
    forEachOffset<kRingOffsets>([&](int r) {
        const int x = square + r;
        const CellValue v = g.board[x];
        ++g.jumpSourceCount[side][x];
        if (v == kEmpty)
            ++g.moveCount[side];
        else if (v == kOPiece || v == kXPiece)
            --g.moveCount[v - 1];
    });
    redrawCell(square);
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
    forEachOffset<kNeighbourOffsets>([&](int d) {
        const int n = square + d;
        const CellValue v = g.board[n];
        if (--g.adjacentCount[side][n] == 0) {
            g.adjacentMask[side] &= ~kCellBit[n];
            if (v == kEmpty) --g.moveCount[side];
        }
        if (++g.openNeighbourCount[n] == 1 && (v == kOPiece || v == kXPiece))
            --g.enclosedCount[v - 1];
    });
    forEachOffset<kRingOffsets>([&](int r) {
        const int x = square + r;
        const CellValue v = g.board[x];
        --g.jumpSourceCount[side][x];
        if (v == kEmpty)
            --g.moveCount[side];
        else if (v == kOPiece || v == kXPiece)
            ++g.moveCount[v - 1];
    });
    redrawCell(square);
}

void flipPiece(Side newSide, Square square) {
    GameState& g = game;
    const Side old = newSide ^ 1;
    g.board[square] = pieceOf(newSide);
    g.pieceMask[old] &= ~kCellBit[square];
    g.pieceMask[newSide] |= kCellBit[square];
    g.adjacentMask[newSide] |= kNeighbourMask[square];
    if (g.openNeighbourCount[square] == 0) {
        --g.enclosedCount[old];
        ++g.enclosedCount[newSide];
    }
    --g.pieceCount[old];
    ++g.pieceCount[newSide];
    forEachOffset<kNeighbourOffsets>([&](int d) {
        const int n = square + d;
        const bool empty = g.board[n] == kEmpty;
        if (--g.adjacentCount[old][n] == 0) {
            g.adjacentMask[old] &= ~kCellBit[n];
            if (empty) --g.moveCount[old];
        }
        if (++g.adjacentCount[newSide][n] == 1 && empty) ++g.moveCount[newSide];
    });
    forEachOffset<kRingOffsets>([&](int r) {
        const int x = square + r;
        ++g.jumpSourceCount[newSide][x];
        --g.jumpSourceCount[old][x];
        if (g.board[x] == kEmpty) {
            --g.moveCount[old];
            ++g.moveCount[newSide];
        }
    });
    redrawCell(square);
}

}  // namespace tulka

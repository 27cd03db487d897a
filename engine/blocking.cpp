#include "engine/blocking.h"

#include "engine/cell_masks.h"

#include <initializer_list>

namespace tulka {

namespace {

// Returns how many moves of the side land on the cell: one grow when a piece of the
// side is next to it, and one jump for each of its pieces in the cell's second ring.
std::uint8_t movesOnto(Side side, Square square) {
    return static_cast<std::uint8_t>(game.jumpSourceCount[side][square] +
                                     (game.adjacentCount[side][square] != 0 ? 1 : 0));
}

}  // namespace

void blockCell(Square square) {
    for (Side side : {kO, kX}) game.moveCount[side] -= movesOnto(side, square);
    game.board[square] = kBlocked;
    game.emptyMask &= ~kCellBit[square];
    ++game.blockedCount;
}

void unblockCell(Square square) {
    for (Side side : {kO, kX}) game.moveCount[side] += movesOnto(side, square);
    game.board[square] = kEmpty;
    game.emptyMask |= kCellBit[square];
    --game.blockedCount;
}

}  // namespace tulka

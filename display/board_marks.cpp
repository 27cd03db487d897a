/*
 * Picks one background for each cell from the selection and the game's history, then repaints the
 * whole board, so marks from an earlier call vanish without being tracked.
 */
#include "display/board_marks.h"

#include "console/console.h"
#include "display/display.h"
#include "engine/board.h"
#include "engine/moves.h"

namespace tulka {

std::uint8_t markOf(Square square, Square selected) {
    const GameState& g = game;
    if (selected != kNoSquare) {
        if (square == selected) return kSelectedBackground;
        if (g.board[square] == kEmpty) {
            const int offset = square - selected;
            if (isNeighbourOffset(offset)) return kGrowBackground;
            for (int ring : kRingOffsets)
                if (offset == ring) return kJumpBackground;
        }
    }
    // Occupied cells and empty ones out of reach fall through to here even with a piece selected.
    // Without the test, moveNumber 0 would index history at -1.
    if (g.moveNumber > 0) {
        const int last = g.moveNumber - 1;
        if (g.historyTo[last] != kPassSquare &&
            (square == g.historyTo[last] || square == g.historyFrom[last]))
            return kLastMoveBackground;
    }
    return kNoMark;
}

void drawBoardMarks(Square selected) {
    for (int square = kFirstSquare; square <= kLastSquare; ++square) {
        if (game.board[square] & 8) continue;
        const auto cell = static_cast<Square>(square);
        setTextAttribute(static_cast<std::uint8_t>(markOf(cell, selected) << 4 | kLightGrey));
        locateCell(cell);
        drawCell(game.board[square]);
    }
    // Otherwise later text would keep the last cell's background.
    setTextAttribute(kLightGrey);
}

}  // namespace tulka

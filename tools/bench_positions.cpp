/*
 * Resets the global game record for each benchmark position, then either replays a move list
 * through the engine's own move routine or swaps the start pieces for a diagram and sets the side
 * to move directly.
 */
#include "tools/bench_positions.h"

#include <cstring>
#include <string_view>

#include "engine/board.h"
#include "engine/cell_masks.h"
#include "engine/move_text.h"
#include "engine/moves.h"
#include "engine/pieces.h"

namespace tulka {

namespace {

// Plays the blank-separated moves from the position at hand.
void playMoves(const char* text) {
    while (*text != '\0') {
        if (*text == ' ') {
            ++text;
            continue;
        }
        const std::string_view word(text, std::strcspn(text, " "));
        const Move move = moveNamed(word);
        // playNewMove takes no arguments and plays the current move, so both fields must be set
        // before the call.
        game.currentFrom = move.from;
        game.currentTo = move.to;
        text += word.size();
        playNewMove();
    }
}

// Replaces the start pieces with those of the diagram.
void placeDiagram(const char* diagram, Side sideToMove) {
    // A piece's cell value is its side plus one, hence the subtraction; it holds only while no
    // cell is blocked.
    for (Square square : kCellSquare)
        if (game.board[square] != kEmpty) removePiece(game.board[square] - 1, square);
    for (int cell = 0; cell < kPlayableCells; ++cell) {
        if (diagram[cell] == 'o') placePiece(kO, kCellSquare[cell]);
        if (diagram[cell] == 'x') placePiece(kX, kCellSquare[cell]);
    }
    game.sideToMove = sideToMove;
    syncCellMasks();
}

}  // namespace

void setUpBenchPosition(const BenchPosition& position) {
    game = GameState{};
    newGame();
    if (position.moves != nullptr)
        playMoves(position.moves);
    else
        placeDiagram(position.diagram, position.sideToMove);
}

}  // namespace tulka

// Test positions: random legal games from the start, optionally after random edits with
// blocked cells, diagrams, and moves listed from the board alone.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "engine/board.h"
#include "engine/cell_masks.h"
#include "engine/game_state.h"
#include "engine/moves.h"
#include "engine/pieces.h"
#include "support/position_setup.h"

namespace tulka::testing {

inline constexpr Move kPass{kNoSquare, kPassSquare};

// Returns the side's moves found by looking at the board only, in the search's order:
// by destination, the grow before the jumps in ring order.
inline std::vector<Move> boardMoves(Side side) {
    std::vector<Move> moves;
    const CellValue own = pieceOf(side);
    for (int t = kFirstSquare; t <= kLastSquare; ++t) {
        if (game.board[t] != kEmpty) continue;
        const Square to = static_cast<Square>(t);
        for (int d : kNeighbourOffsets) {
            if (game.board[t + d] == own) {
                moves.push_back({kNoSquare, to});
                break;
            }
        }
        for (int r : kRingOffsets)
            if (game.board[t + r] == own) moves.push_back({static_cast<Square>(t + r), to});
    }
    return moves;
}

// Returns the moves of the side to move, or the pass alone when it has none but the
// other side has one, or nothing when the game is over.
inline std::vector<Move> legalMoves() {
    std::vector<Move> moves = boardMoves(game.sideToMove);
    if (moves.empty() && !boardMoves(game.sideToMove ^ 1).empty()) moves.push_back(kPass);
    return moves;
}

// Plays up to the given number of random legal moves; stops early when the game is over.
inline void playRandomMoves(std::mt19937& rng, int count) {
    for (int i = 0; i < count; ++i) {
        const std::vector<Move> moves = legalMoves();
        if (moves.empty()) return;
        const Move move = moves[std::uniform_int_distribution<std::size_t>(0, moves.size() - 1)(rng)];
        game.currentFrom = move.from;
        game.currentTo = move.to;
        playNewMove();
    }
}

// Replaces the start position with a diagram of the 61 cells in square order ('o', 'x',
// '#' for blocked, anything else empty), with the side to move.
inline void setUpDiagram(const char* cells, Side sideToMove) {
    resetGame();
    for (Square square : kCellSquare)
        if (game.board[square] != kEmpty) removePiece(game.board[square] - 1, square);
    for (int cell = 0; cell < kPlayableCells; ++cell) {
        if (cells[cell] == 'o') placePiece(kO, kCellSquare[cell]);
        if (cells[cell] == 'x') placePiece(kX, kCellSquare[cell]);
    }
    for (int cell = 0; cell < kPlayableCells; ++cell)
        if (cells[cell] == '#') blockCell(kCellSquare[cell]);
    game.sideToMove = sideToMove;
    syncCellMasks();
}

// The evaluation variant a test thinks with in the position it set up.
inline std::uint8_t positionVariant = 0;

// Sets up the seed's position: a random game from the start, after random edits for
// every third seed, with a random evaluation variant for the side to move.
inline void setUpRandomPosition(std::uint32_t seed, int maxMoves) {
    resetGame();
    std::mt19937 rng(seed);
    if (seed % 3 == 2) {
        editRandomly(rng, std::uniform_int_distribution<int>(4, 24)(rng));
        syncCellMasks();
    }
    playRandomMoves(rng, std::uniform_int_distribution<int>(0, maxMoves)(rng));
    positionVariant = static_cast<std::uint8_t>(rng() & 1);
}

}  // namespace tulka::testing

// Grow, jump and pass moves: legality, make and unmake with the history.
#pragma once

#include <cstdint>

#include "engine/cell_masks.h"
#include "engine/game_state.h"

namespace tulka {

// Returns whether the side to move must pass: it has no move and the other side has one.
bool mustPass();

// Returns whether neither side has a legal move.
bool isGameOver();

// Returns whether the game has reached the last move it may record.
inline bool atMoveLimit() { return game.moveNumber >= kMaxGameMoves; }

// Returns whether no more moves can be made: neither side can move, or the move limit is reached.
inline bool gameFinished() { return isGameOver() || atMoveLimit(); }

// Returns whether the move (from, to) is legal for the side to move in the position at
// hand: a grow onto an empty cell next to its piece, a jump of its piece to an empty cell
// two away, or a pass when it has no move and the other side has one.
// It reads the cell masks, which trial moves keep too.
inline bool isLegalMove(Square from, Square to) {
    const GameState& g = game;
    const Side s = g.sideToMove;
    if (to >= kBoardCells || (g.emptyMask & kCellBit[to]) == 0)
        return to == kPassSquare && from == kNoSquare && mustPass();
    if (from == kNoSquare) return (g.adjacentMask[s] & kCellBit[to]) != 0;
    return from < kBoardCells && (g.pieceMask[s] & kRingMask[to] & kCellBit[from]) != 0;
}

// Records the current move with its flip record in slot moveNumber and in currentFlips,
// as making it leaves them.
inline void recordMove(std::uint8_t flips) {
    game.currentFlips = flips;
    game.historyFrom[game.moveNumber] = game.currentFrom;
    game.historyTo[game.moveNumber] = game.currentTo;
    game.historyFlips[game.moveNumber] = flips;
}

// Makes currentFrom/currentTo for sideToMove and records it in slot moveNumber.
void makeMove();

// Takes back the move recorded in slot moveNumber; sideToMove is the side that made it.
void unmakeMove();

}  // namespace tulka

namespace tulka {

// Makes the current move, then counts it and passes the turn to the other side.
void playMove();

// Takes back the move before moveNumber and gives the turn back to the side that made it.
void takeBackMove();

// Ends the recorded line at moveNumber, so that no later move can be made again.
inline void endRecordedLine() { game.historyTo[game.moveNumber] = 0; }

// Plays the current move as a new move of the game, which ends the recorded line after it.
inline void playNewMove() {
    playMove();
    endRecordedLine();
}

}  // namespace tulka

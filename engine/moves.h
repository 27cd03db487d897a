// Grow, jump and pass moves: legality, make and unmake with the history.
#pragma once

#include <cstdint>

#include "engine/game_state.h"

namespace tulka {

// Returns whether the side to move may grow onto the square.
bool isLegalGrow(Square to);

// Returns whether the side to move may jump from one square to the other.
bool isLegalJump(Square from, Square to);

// Returns whether the side to move must pass: it has no move and the other side has one.
bool mustPass();

// Returns whether neither side has a legal move.
bool isGameOver();

// Returns whether the move (from, to) is legal for the side to move in the position at hand.
bool isLegalMove(Square from, Square to);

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

}  // namespace tulka

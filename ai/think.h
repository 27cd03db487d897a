// The computer player: evaluation, alpha-beta search and iterative deepening.
#pragma once

#include "engine/game_state.h"

namespace tulka {

// The number of trial moves the search has made since it was last set to 0.
extern std::uint64_t searchNodes;

// The score of the last iteration that think ran, for the side to move.
extern Score thinkScore;

// Returns whether a key is waiting, without taking it: the one place a think polls the console.
bool keyWaitingDuringThink();

// Returns the value of the position right after a trial move, for the side that made it.
Score scoreAfterMove(Score alpha, Score beta);

// Returns the value of the best move of sideToMove to remainingDepth plies below, leaving
// the move in currentFrom/currentTo.
Score search(Score alpha, Score beta);

// Chooses the computer's move for sideToMove by deepening the search up to the given
// number of plies; the move is left in currentFrom/currentTo.
void think(std::uint8_t levels);

}  // namespace tulka

// The computer player: evaluation, alpha-beta search and iterative deepening.
#pragma once

#include "engine/game_state.h"

namespace tulka {

// Returns the value of the position right after a trial move, for the side that made it.
Score scoreAfterMove(Score alpha, Score beta);

// Returns the value of the best move of sideToMove to remainingDepth plies below, leaving
// the move in currentFrom/currentTo.
Score search(Score alpha, Score beta);

// Chooses the computer's move for sideToMove by deepening the search up to the given
// number of plies; the move is left in currentFrom/currentTo.
void think(std::uint8_t levels);

}  // namespace tulka

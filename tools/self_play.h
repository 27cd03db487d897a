// Self-play for the middle-game sets: the computer plays games from the start and
// each game stops as a saved game once it reaches its share of the piece counts.
#pragma once

#include <cstdint>

namespace tulka {

struct SelfPlayOptions {
    const char* directory = nullptr;  // where NN.sav are written
    int count = 32;                   // games, their targets spread from 20 to 50 pieces
    std::uint32_t seed = 1;           // the random opening moves and evaluation variants
    int level = 3;                    // the computer's lowest level for the moves past the opening
    int levelSpread = 2;              // each such move is played at a level up to this much higher
    int randomPlies = 4;              // moves chosen at random among the legal ones first
};

// Returns the piece count the game of the given index stops at: 20 for the first, 50
// for the last, evenly between.
int middleGameTarget(int index, int count);

// Writes count middle games as saved games DIRECTORY/01.sav on, each with a comment line
// naming the levels, the variants, its piece count and the side to move, and prints a
// line for each. A game that overshoots its target by more than two pieces, or ends
// first, is played again from the next random opening. Returns the exit status: 1 when
// a file cannot be written or the games keep missing their targets.
int writeMiddleGames(const SelfPlayOptions& options);

}  // namespace tulka

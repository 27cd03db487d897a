// The openings a match starts its games from: short move sequences from the start
// position, one a line in a text file, and random ones made from a seed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/game_state.h"

namespace tulka {

using Opening = std::vector<Move>;

// Returns whether the file's lines were all read as openings, each a line of move words
// ("B2", "A5-C5", "--") that are legal in turn from the start position; a word starting
// with '#' begins a comment to the line's end, and lines without moves are passed over.
// On failure error names the line and why.
bool readOpenings(const char* path, std::vector<Opening>& openings, std::string& error);

// Returns whether every move of the opening was legal and made, from the start position.
bool playOpening(const Opening& opening);

// Returns the moves as a line of the openings file.
std::string openingLine(const Opening& opening);

// Returns count openings of min to max plies of moves picked at random from the seed, each
// reaching a position none of the others reaches, the same on every run and machine.
std::vector<Opening> randomOpenings(int count, std::uint64_t seed, int minPlies, int maxPlies);

}  // namespace tulka

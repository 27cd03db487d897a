// The saved-game reader: a byte scanner that finds numbered entries anywhere in
// a file and makes each one that is legal in the position at hand.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tulka {

struct MoveScanner {
    std::uint8_t state = 0;
    std::int16_t entryNumber = 0;
};

// Advances the scanner by one byte of a saved game, making the entry it completes when legal.
void scanByte(MoveScanner& scanner, std::uint8_t byte);

// Takes back every move and empties the recorded line.
void startReplay();

// Replays the entries of a whole saved game onto the position before move 1.
void replaySavedGame(const std::uint8_t* bytes, std::size_t length);

// What a file holds of a saved game's text, found without playing it: whether a
// line opens with the comment mark, and the highest number of an entry that names
// a move ("12 B2", "13 A5-C5", "14 --"), 0 when none does.
struct GameTextSummary {
    bool commentLine = false;
    int lastEntry = 0;
};

GameTextSummary summarizeGameText(const std::uint8_t* bytes, std::size_t length);

}  // namespace tulka

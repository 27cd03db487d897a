// Opening a saved game for reading and replaying it: the one loader of the game
// and the headless engine program.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tulka {

// More than any saved game holds (999 moves take about 12 KB), so a device or a
// runaway file cannot keep the reader busy.
inline constexpr std::size_t kMaxSavedGameBytes = std::size_t{1} << 20;

// The reasons openSavedGame gives for a name that opened but is no saved game.
inline constexpr char kNotRegularFile[] = "not a regular file";
inline constexpr char kTooLarge[] = "too large for a saved game (over 1 MiB)";

// Returns a descriptor open for reading the named saved game, or -1 with the
// reason in reason: only a regular file of at most kMaxSavedGameBytes is read.
int openSavedGame(const char* name, const char*& reason);

// Returns whether the open saved game was read to its end (or the size cap) into a
// buffer of the reader's, which bytes and length then name; closes it.
bool readOpenSavedGame(int fd, const std::uint8_t*& bytes, std::size_t& length, const char*& reason);

// Returns whether the open saved game was read to its end (or the size cap) and
// replayed onto the position before move 1; closes it. A failed read or a pending
// end leaves the game untouched, with the reason in reason.
bool replayOpenSavedGame(int fd, const char*& reason);

}  // namespace tulka

// Opening a saved game for reading and replaying it: the one loader of the game
// and the headless engine program.
#pragma once

#include <cstddef>

namespace tulka {

// More than any saved game holds (999 moves take about 12 KB), so a device or a
// runaway file cannot keep the reader busy.
inline constexpr std::size_t kMaxSavedGameBytes = std::size_t{1} << 20;

// Returns a descriptor open for reading the named saved game, or -1 with the
// reason in reason: only a regular file of at most kMaxSavedGameBytes is read.
int openSavedGame(const char* name, const char*& reason);

// Returns whether the open saved game was read to its end (or the size cap) and
// replayed onto the position before move 1; closes it. A failed read or a pending
// end leaves the game untouched, with the reason in reason.
bool replayOpenSavedGame(int fd, const char*& reason);

}  // namespace tulka

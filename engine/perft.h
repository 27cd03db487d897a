// Move-tree counting, to check move generation and the counters behind it.
#pragma once

#include <cstdint>

namespace tulka {

// Counts the leaves of the move tree to the given depth from the position at hand:
// a grow move once per destination, a jump once per (source, destination), a forced
// pass as the one move, and no move once neither side can move.
std::uint64_t perft(int depth);

}  // namespace tulka

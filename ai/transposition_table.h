// The transposition table shared by the search threads: per position key the value
// found at one remaining depth, its kind, and the best move, which orders any depth.
#pragma once

#include <cstdint>

#include "ai/zobrist.h"
#include "engine/game_state.h"

namespace tulka {

enum class Bound : std::uint8_t { none, exact, lower, upper };

struct TableEntry {
    Bound bound;  // none when nothing is stored for the key
    std::uint8_t depth;
    std::int16_t value;  // score - 0x8000, valid only at this depth
    Square from, to;     // the best move; to 0 when none
};

inline constexpr int kDefaultHashMegabytes = 64;

// Allocates the table of the given size once; later calls change nothing.
void reserveTranspositionTable(int megabytes);

// Returns the size of the table in bytes (allocating the default size if needed).
std::uint64_t transpositionTableBytes();

// Returns what is stored for the key; for a different depth only the move is of use.
TableEntry probeTable(PositionKey key, std::uint8_t depth);

// Starts fetching the key's bucket into the cache, for a probe soon after.
void prefetchTable(PositionKey key);

// Stores the value of the key at the depth with its kind and best move.
void storeTable(PositionKey key, const TableEntry& entry);

// Forgets every entry.
void clearTable();

}  // namespace tulka

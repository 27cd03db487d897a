// The transposition table shared by the search threads: per position key the value
// found at one remaining depth, its kind, and the best move, which orders any depth.
#pragma once

#include <cassert>
#include <cstdint>
#include <limits>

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

static_assert(kMaxSearchPlies <= std::numeric_limits<decltype(TableEntry::depth)>::max());

// Returns the entry of a node of depth d, its value and its best move; Debug and sanitizer
// builds check that the depth and the value fit their fields.
inline TableEntry tableEntry(Bound bound, int d, int value, Move move) {
    using Value = decltype(TableEntry::value);
    assert(d >= 0 && d <= kMaxSearchPlies);
    assert(value >= std::numeric_limits<Value>::min() && value <= std::numeric_limits<Value>::max());
    return {bound, static_cast<std::uint8_t>(d), static_cast<Value>(value), move.from, move.to};
}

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

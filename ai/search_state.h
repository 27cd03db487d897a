// What every part of the game's search shares: its values, its moves, each thread's
// counters and ordering tables, and the request to stop.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>

#include "ai/last_ply_score.h"
#include "engine/cell_masks.h"
#include "engine/game_state.h"

// The hottest nodes are built whole (flattened) and, with g++, cloned for newer processors
// as TULKA_CLONED says; clang cannot clone a flattened function, so its build is flattened alone.
#if defined(__clang__)
#define TULKA_HOT_NODE gnu::flatten
#else
#define TULKA_HOT_NODE TULKA_CLONED, gnu::flatten
#endif

namespace tulka::fast {

// Throughout the search, d counts a node's plies above the last (0 at the last ply, as
// remainingDepth does in the reference search) and ply its plies below the root.

// Values are kept as score - kEvenScore, so negation is plain minus.
inline constexpr int kInfinity = 0x8000;
inline constexpr int kMaxMoves = 256;
inline constexpr int kLowTermMost = kPieceWeight - 1;
// A flip takes a piece from the other side and gives it to the mover.
inline constexpr int kFlipWeight = 2 * kPieceWeight;
// The thread that runs think checks the limits once per this many nodes.
inline constexpr std::uint32_t kNodesPerPoll = 2048;

// What each search thread keeps for itself: its node count, its place among the threads,
// its ordering tables, and the request that it stop, set when it must give up what it
// searches: the think is over, a limit is reached, or another thread has cut off the node
// whose replies it shares.
struct SearchThread {
    std::atomic<bool> stopRequested;
    std::uint64_t nodes;
    std::uint32_t pollCountdown;
    bool checksLimits;
    int index;     // 0 for the thread that runs think
    bool joining;  // searching another thread's split point, where it never splits
    Move killer[kMaxSearchPlies + 1][2];
    // Indexed by side, destination and the source's ring index (kGrowIndex for a grow).
    std::uint32_t history[2][kBoardCells][13];
};

// The thread's own, statically allocated: the thread that thinks has one, and so has each
// helper of the search threads (ai/fast_search.cpp).
extern constinit thread_local SearchThread self;

// Asks every thread of the think to stop.
void requestStop();

// Asks every thread to stop when the think's limits are reached (ai/think.h).
void stopAtLimit();

constexpr int toValue(Score score) { return static_cast<int>(score) - kEvenScore; }
constexpr Score toScore(int value) { return static_cast<Score>(value + kEvenScore); }

// Returns the fewest flips that raise a value by at least the gain.
constexpr int flipsToGain(int gain) { return (std::max(gain, 0) + kFlipWeight - 1) / kFlipWeight; }

// Returns whether the search must give up: the main thread checks the limits now and then.
inline bool mustStop() {
    if (self.checksLimits && --self.pollCountdown == 0) {
        self.pollCountdown = kNodesPerPoll;
        stopAtLimit();
    }
    return self.stopRequested.load(std::memory_order_relaxed);
}

// Returns whether a stop was requested, without checking the limits.
inline bool stopping() { return self.stopRequested.load(std::memory_order_relaxed); }

// Returns the static value, for the side that has just moved, of the position on the board.
inline int staticValue() {
    const GameState& g = game;
    const Side s = g.sideToMove;
    const Side o = s ^ 1;
    return toValue(lastPlyScore(g.pieceCount[s], g.pieceCount[o], g.moveCount[s], g.moveCount[o],
                                g.enclosedCount[s], g.enclosedCount[o]));
}

}  // namespace tulka::fast

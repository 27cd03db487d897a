// What bounds a think and what it reports to its caller: the limits, the caller's
// observer, and the one check of both that every search makes.
#pragma once

#include <chrono>
#include <cstdint>

#include "engine/game_state.h"

namespace tulka {

// What one iteration of a think found, and the nodes and time up to its end.
struct IterationResult {
    Square from, to;
    Score score;  // for the side to move
    std::uint64_t nodes;
    std::uint64_t micros;
};

// How far a think may go. The deadline and the node budget only stop it once an
// iteration has been completed, so that a think always has a move.
struct SearchLimits {
    std::uint8_t maxDepth = 1;  // plies, at most kMaxSearchPlies
    std::uint8_t variant = 0;   // the evaluation's variant, 0 or 1
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
    std::uint64_t nodeBudget = 0;  // 0 for none
    // A time per move: the think goes as deep as it may, ends when the time is spent and
    // begins no iteration that the growth of the last ones says cannot finish in it.
    std::chrono::milliseconds moveTime{0};  // 0 for none
};

// What a think reports to its caller, and the caller's stop test. Every report comes
// from the thread that called think.
class ThinkObserver {
  public:
    // The think begins; the static score of the position is for the side to move.
    virtual void thinkStarted(Score /*staticScore*/) {}
    // An iteration searching this many plies begins.
    virtual void iterationStarted(int /*depth*/) {}
    // The iteration of this many plies is complete.
    virtual void iterationFinished(int /*depth*/, const IterationResult& /*result*/) {}
    // Returns whether the think must stop now; asked now and then while it searches.
    virtual bool stopWanted() { return false; }

  protected:
    ~ThinkObserver() = default;
};

// Makes the limits and the observer those that thinkLimitReached checks for as long as
// it lives, as a think does; a search run outside any think is never stopped.
class LimitScope {
  public:
    LimitScope(const SearchLimits& limits, ThinkObserver& observer);
    ~LimitScope();
    LimitScope(const LimitScope&) = delete;
    LimitScope& operator=(const LimitScope&) = delete;
};

// Returns whether the think under way must stop, after this many nodes: the caller's
// stop test, the deadline or the node budget. The one place the limits are checked.
bool thinkLimitReached(std::uint64_t nodes);

// Returns whether a limit stopped the think under way, without checking again.
bool limitWasReached();

// Records that the think under way has completed one more iteration.
void noteIterationCompleted();

}  // namespace tulka

// Iterative deepening within the caller's limits: the computer's choice of move.
#include "ai/think.h"

#include <algorithm>
#include <cmath>

#include "ai/fast_search.h"
#include "ai/search_record.h"
#include "engine/cell_masks.h"

namespace tulka {

constinit ThinkState thinkState;
[[gnu::tls_model("local-exec")]] constinit thread_local SearchRecord searchRecord;

namespace {

// Reports to no one and never stops a think.
struct SilentObserver final : ThinkObserver {};

// The history slots a search uses as its undo stack, kept so that a think leaves
// the recorded line exactly as it found it.
struct SearchSlots {
    Square from[kMaxSearchPlies];
    Square to[kMaxSearchPlies];
    std::uint8_t flips[kMaxSearchPlies];
};

void saveSearchSlots(SearchSlots& slots) {
    const int first = game.moveNumber;
    std::copy_n(game.historyFrom + first, kMaxSearchPlies, slots.from);
    std::copy_n(game.historyTo + first, kMaxSearchPlies, slots.to);
    std::copy_n(game.historyFlips + first, kMaxSearchPlies, slots.flips);
}

void restoreSearchSlots(const SearchSlots& slots) {
    const int first = game.moveNumber;
    std::copy_n(slots.from, kMaxSearchPlies, game.historyFrom + first);
    std::copy_n(slots.to, kMaxSearchPlies, game.historyTo + first);
    std::copy_n(slots.flips, kMaxSearchPlies, game.historyFlips + first);
}

// Returns the microseconds the next iteration is expected to take: the last one's times
// the mean growth per ply over the last two, which evens out that a search to an odd
// depth grows otherwise than one to an even depth. Iterations too short to time give
// no figure (0).
std::uint64_t predictedNextMicros() {
    const int count = thinkState.iterationCount;
    if (count < 3) return 0;
    const IterationResult* it = thinkState.iterations;
    const auto spent = [&](int k) { return it[k].micros - (k > 0 ? it[k - 1].micros : 0); };
    const std::uint64_t last = spent(count - 1);
    const std::uint64_t earlier = spent(count - 3);
    if (earlier == 0) return 0;
    const double growth = std::sqrt(static_cast<double>(last) / static_cast<double>(earlier));
    return static_cast<std::uint64_t>(static_cast<double>(last) * growth);
}

// Returns whether the next iteration cannot finish within the time per move.
bool nextIterationOverruns(const SearchLimits& limits) {
    if (limits.moveTime.count() == 0 || thinkState.iterationCount == 0) return false;
    const std::uint64_t spent = thinkState.iterations[thinkState.iterationCount - 1].micros;
    const auto budget = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(limits.moveTime).count());
    return spent + predictedNextMicros() > budget;
}

// Runs the iterations up to the depth limit until a limit stops one; leaves the move of
// the deepest completed one in currentFrom/currentTo.
void deepen(const SearchLimits& limits, std::uint8_t levels, ThinkObserver& observer) {
    GameState& g = game;
    SearchRecord& r = searchRecord;
    const auto start = std::chrono::steady_clock::now();
    thinkState.iterationCount = 0;
    Move chosen{kNoSquare, kNoSquare};
    observer.thinkStarted(scoreAfterMove(0, 0));
    while (r.remainingDepth < levels && !nextIterationOverruns(limits)) {
        const std::uint8_t depth = r.remainingDepth;
        observer.iterationStarted(depth + 1);
        for (int i = 0; i < depth; ++i) {
            r.bestFrom[i + 1] = r.pvFrom[depth - 1][i];
            r.bestTo[i + 1] = r.pvTo[depth - 1][i];
        }
        r.bestTo[0] = r.bestFrom[0] = 0;
        r.pvFrom[depth][depth] = r.bestFrom[depth];
        r.pvTo[depth][depth] = r.bestTo[depth];
        const Score v = thinkState.search == SearchKind::reference ? search(1, 0xFFFF) : fastRootSearch();
        if (limitWasReached()) break;  // the iteration was cut short
        r.thinkScore = v;
        chosen = {g.currentFrom, g.currentTo};
        const auto elapsed = std::chrono::steady_clock::now() - start;
        const IterationResult result{
            g.currentFrom, g.currentTo, v, r.searchNodes,
            static_cast<std::uint64_t>(
                std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count())};
        thinkState.iterations[thinkState.iterationCount++] = result;
        noteIterationCompleted();
        observer.iterationFinished(depth + 1, result);
        ++r.remainingDepth;
        if (thinkLimitReached(r.searchNodes)) break;
    }
    g.currentFrom = chosen.from;
    g.currentTo = chosen.to;
}

}  // namespace

int think(const SearchLimits& limits, ThinkObserver& observer) {
    GameState& g = game;
    SearchRecord& r = searchRecord;
    SearchLimits bounds = limits;
    if (limits.moveTime.count() != 0) {  // a clock think searches as deep as the time allows
        bounds.maxDepth = kMaxSearchPlies;
        bounds.deadline = std::min(limits.deadline, std::chrono::steady_clock::now() + limits.moveTime);
    }
    const std::uint8_t levels = std::min<std::uint8_t>(bounds.maxDepth, kMaxSearchPlies);
    const LimitScope scope(bounds, observer);
    r.remainingDepth = 0;
    r.searchNodes = 0;
    r.phaseFlag = g.pieceCount[kO] + g.pieceCount[kX] > 30 ? 1 : 0;
    r.variantFlag = limits.variant & 1;
    syncCellMasks();  // the position editor writes cells directly
    SearchSlots slots;
    saveSearchSlots(slots);
    if (thinkState.search == SearchKind::playing) beginFastThink();
    deepen(bounds, levels, observer);
    if (thinkState.search == SearchKind::playing) endFastThink();
    restoreSearchSlots(slots);
    return thinkState.iterationCount;
}

int think(const SearchLimits& limits) {
    SilentObserver observer;
    return think(limits, observer);
}

int think(std::uint8_t levels, std::uint8_t variant) {
    return think({.maxDepth = levels, .variant = variant});
}

}  // namespace tulka

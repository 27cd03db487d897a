// Iterative deepening within the caller's limits: the computer's choice of move.
#include "ai/think.h"

#include <algorithm>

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

// Runs the iterations up to the depth limit until a limit stops one; leaves the move of
// the deepest completed one in currentFrom/currentTo.
void deepen(std::uint8_t levels, ThinkObserver& observer) {
    GameState& g = game;
    SearchRecord& r = searchRecord;
    const auto start = std::chrono::steady_clock::now();
    thinkState.iterationCount = 0;
    Move chosen{kNoSquare, kNoSquare};
    observer.thinkStarted(scoreAfterMove(0, 0));
    while (r.remainingDepth < levels) {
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
    const std::uint8_t levels = std::min<std::uint8_t>(limits.maxDepth, kMaxSearchPlies);
    const LimitScope scope(limits, observer);
    r.remainingDepth = 0;
    r.searchNodes = 0;
    r.phaseFlag = g.pieceCount[kO] + g.pieceCount[kX] > 30 ? 1 : 0;
    r.variantFlag = limits.variant & 1;
    syncCellMasks();  // the position editor writes cells directly
    SearchSlots slots;
    saveSearchSlots(slots);
    if (thinkState.search == SearchKind::playing) beginFastThink();
    deepen(levels, observer);
    if (thinkState.search == SearchKind::playing) endFastThink();
    restoreSearchSlots(slots);
    return thinkState.iterationCount;
}

int think(std::uint8_t levels, std::uint8_t variant) {
    SilentObserver observer;
    return think({.maxDepth = levels, .variant = variant}, observer);
}

}  // namespace tulka

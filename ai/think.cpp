// Iterative deepening: the computer's choice of move, with the analysis line.
#include "ai/think.h"

#include <algorithm>
#include <chrono>

#include "ai/fast_search.h"
#include "ai/think_poll.h"
#include "console/console.h"
#include "display/layout.h"
#include "engine/board.h"
#include "engine/cell_masks.h"

namespace tulka {

namespace {

// Returns the score as O sees it, as the analysis line shows every score.
Score inOViewOf(Score score) { return game.sideToMove == kX ? static_cast<Score>(-score) : score; }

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

// Runs the iterations up to the level, stopping early once a key is waiting.
void deepen(std::uint8_t levels) {
    GameState& g = game;
    int column = 1;
    const auto start = std::chrono::steady_clock::now();
    thinkState.iterationCount = 0;
    if (g.showAnalysis) {
        moveCursor(1, kMessageRow);
        clearToLineEnd();
        printFormatted("%04X ", inOViewOf(scoreAfterMove(0, 0)));
        column += 5;
    }
    while (g.remainingDepth < levels) {
        const std::uint8_t depth = g.remainingDepth;
        noteIterationStart(depth);
        if (g.showAnalysis) {
            moveCursor(column, kMessageRow);  // the thinking line may have moved the cursor
            printFormatted(" %d", depth + 1);
        }
        for (int i = 0; i < depth; ++i) {
            g.bestFrom[i + 1] = g.pvFrom[depth - 1][i];
            g.bestTo[i + 1] = g.pvTo[depth - 1][i];
        }
        g.bestTo[0] = g.bestFrom[0] = 0;
        g.pvFrom[depth][depth] = g.bestFrom[depth];
        g.pvTo[depth][depth] = g.bestTo[depth];
        const Score v = thinkState.search == SearchKind::reference ? search(1, 0xFFFF) : fastRootSearch();
        game.thinkScore = v;
        const auto elapsed = std::chrono::steady_clock::now() - start;
        thinkState.iterations[thinkState.iterationCount++] = {
            g.currentFrom, g.currentTo, v, g.searchNodes,
            static_cast<std::uint64_t>(
                std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count())};
        if (g.showAnalysis) {
            moveCursor(column, kMessageRow);
            const auto from = squareName(g.currentFrom);
            const auto to = squareName(g.currentTo);
            printFormatted("%.2s%.2s%04X ", from.data(), to.data(), inOViewOf(v));
            column += 9;
        }
        ++g.remainingDepth;
        if (keyWaitingDuringThink()) return;
    }
}

}  // namespace

void think(std::uint8_t levels) {
    GameState& g = game;
    levels = std::min<std::uint8_t>(levels, kMaxSearchPlies);
    g.remainingDepth = 0;
    g.searchNodes = 0;
    g.phaseFlag = g.pieceCount[kO] + g.pieceCount[kX] > 30 ? 1 : 0;
    g.variantFlag = g.computerVariant[g.sideToMove] & 1;
    syncCellMasks();  // the position editor writes cells directly
    SearchSlots slots;
    saveSearchSlots(slots);
    if (thinkState.search == SearchKind::game) beginFastThink();
    deepen(levels);
    if (thinkState.search == SearchKind::game) endFastThink();
    restoreSearchSlots(slots);
}

}  // namespace tulka

/*
 * Draws a think's progress as the search calls back. thinkStarted opens the analysis line, then
 * each iteration prints its depth and, once finished, its move and score at column_, while
 * stopWanted keeps the timed thinking line fresh and polls the keyboard. The iterations are also
 * read from thinkState, from which showThinkInViews copies them for the wide window.
 */
#include "game/think_view.h"

#include "console/console.h"
#include "display/display_guide.h"
#include "display/layout.h"
#include "display/wide_view.h"
#include "engine/board.h"
#include "game/partner_game.h"
#include "game/settings.h"

namespace tulka {

namespace {

constexpr std::uint64_t kThinkingLineMillis = 250;

// Returns the score as O sees it, as the analysis line shows every score.
Score inOViewOf(Score score) { return game.sideToMove == kX ? static_cast<Score>(-score) : score; }

}  // namespace

void ThinkView::thinkStarted(Score staticScore) {
    column_ = 1;
    if (!settings.showAnalysis) return;
    moveCursor(1, kMessageRow);
    clearToLineEnd();
    printFormatted("%04X ", inOViewOf(staticScore));
    // Counts four hex digits and a space, so the first iteration's entry starts at column 6.
    column_ += 5;
}

void ThinkView::iterationStarted(int depth) {
    depth_ = depth;
    if (depth == 1) startMillis_ = drawnMillis_ = clockMillis();
    if (!settings.showAnalysis) return;
    moveCursor(column_, kMessageRow);  // the thinking line may have moved the cursor
    // column_ stays put, so the finished iteration's move and score overwrite the depth.
    printFormatted(" %d", depth);
}

void ThinkView::iterationFinished(int /*depth*/, const IterationResult& result) {
    // Runs before the analysis test, so the shared game is served with the analysis off too.
    serviceSharedGame();  // the search stands at its root here, as the link's checks need
    if (!settings.showAnalysis) return;
    moveCursor(column_, kMessageRow);
    const auto from = squareName(result.from);
    const auto to = squareName(result.to);
    printFormatted("%.2s%.2s%04X ", from.data(), to.data(), inOViewOf(result.score));
    // Two squares of two characters, four hex digits and a space make nine.
    column_ += 9;
}

bool ThinkView::stopWanted() {
    const std::uint64_t now = clockMillis();
    if (now - drawnMillis_ >= kThinkingLineMillis) {
        drawnMillis_ = now;
        drawThinkingLine(depth_, (now - startMillis_) / 1000);
    }
    return keyWaiting();
}

void thinkOnScreen(std::uint8_t level, std::uint8_t variant, std::uint8_t seconds) {
    ThinkView view;
    think({.maxDepth = level, .variant = variant, .moveTime = std::chrono::seconds(seconds)}, view);
}

void showThinkInViews(Side side) {
    AnalysisStep steps[kMaxSearchPlies];
    const int count = thinkState.iterationCount;
    for (int k = 0; k < count; ++k)
        steps[k] = {{thinkState.iterations[k].from, thinkState.iterations[k].to},
                    thinkState.iterations[k].score};
    showThinkAnalysis(side, steps, count);
}

}  // namespace tulka

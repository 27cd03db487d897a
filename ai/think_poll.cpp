/*
 * Keeps the thinking line current while a search polls for keys: a poll redraws it once at least
 * 250 ms have passed since the last drawing.
 */
#include "ai/think_poll.h"

#include "console/console.h"
#include "display/display_guide.h"
#include "engine/game_state.h"

namespace tulka {

namespace {

constexpr std::uint64_t kThinkingLineMillis = 250;

}  // namespace

void noteIterationStart(std::uint8_t depth) {
    thinkState.depth = static_cast<std::uint8_t>(depth + 1);
    if (depth != 0) return;
    // Setting drawnMillis too delays the first redraw by a full interval.
    thinkState.startMillis = thinkState.drawnMillis = clockMillis();
}

bool keyWaitingDuringThink() {
    const std::uint64_t now = clockMillis();
    if (now - thinkState.drawnMillis >= kThinkingLineMillis) {
        thinkState.drawnMillis = now;
        drawThinkingLine(thinkState.depth, (now - thinkState.startMillis) / 1000);
    }
    return keyWaiting();
}

}  // namespace tulka

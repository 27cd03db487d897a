/*
 * Writes the guide texts around the board at fixed screen positions, reading the shared game state
 * afresh on each draw. Settings, score and pass note go through one padded field writer, so a
 * shorter or empty text wipes the older one. The move-limit notice and the thinking line instead
 * clear to the end of their row, and each has a flag telling whether it is on screen.
 */
#include "ui/display_guide.h"

#include <algorithm>
#include <cstdio>

#include "ai/think.h"
#include "engine/moves.h"
#include "ui/console.h"
#include "ui/display.h"
#include "ui/legend.h"

namespace tulka {

namespace {

constexpr int kSettingsColumn = 57;
constexpr int kSettingsRows = 10;
// Inclusive of both ends: columns 57 to 80 give 24.
constexpr int kSettingsWidth = kScreenColumns - kSettingsColumn + 1;
constexpr int kScoreColumn = 33;  // under the result
constexpr int kScoreRow = 5;
// Padding never cuts, so the text must fit: "29 to 20" fills all 8 columns.
constexpr int kScoreWidth = 8;
constexpr int kPassColumn = 36;  // beside the last-move field
constexpr int kPassRow = 10;
constexpr int kPassWidth = 13;
constexpr int kThinkingColumn = 34;  // right of the selection line
constexpr int kThinkingRow = 11;
constexpr int kNoticeRow = 12;

using Line = char[kScreenColumns + 1];

const char* onOff(std::uint8_t flag) { return flag ? "on" : "off"; }

// Writes the text at a position in the colour, padded with blanks to the width.
void putField(int column, int row, int width, const char* text, std::uint8_t colour = kLightGrey) {
    setTextColour(colour);
    moveCursor(column, row);
    printFormatted("%-*s", width, text);
    // Later output that sets no colour of its own relies on this reset.
    setTextColour(kLightGrey);
}

}  // namespace

bool gameFinished() { return isGameOver() || atMoveLimit(); }

void drawSettings() {
    const GameState& g = game;
    // Zeroed, so the rows left unset, 2 and 8, print as blank spacers.
    Line lines[kSettingsRows] = {};
    for (Side side : {kO, kX}) {
        if (g.computerLevel[side] != 0)
            std::snprintf(lines[side], sizeof(Line), "%c: computer, level %d", sideLetter(side),
                          g.computerLevel[side]);
        else
            std::snprintf(lines[side], sizeof(Line), "%c: you", sideLetter(side));
    }
    std::snprintf(lines[3], sizeof(Line), "Space hands level %d", g.selectedLevel);
    std::snprintf(lines[4], sizeof(Line), "Evaluation variant %d", g.selectedVariant);
    std::snprintf(lines[5], sizeof(Line), "Blink moves: %s", onOff(g.flashMoves));
    std::snprintf(lines[6], sizeof(Line), "Tone: %d ms", g.beepMillis);
    std::snprintf(lines[7], sizeof(Line), "Analysis line: %s", onOff(g.showAnalysis));
    std::snprintf(lines[9], sizeof(Line), "F1 keys");
    for (int i = 0; i < kSettingsRows; ++i)
        putField(kSettingsColumn, i + 1, kSettingsWidth, lines[i],
                 i <= kX ? sideColour(static_cast<Side>(i)) : kLightGrey);
}

void drawOutcome() {
    GameState& g = game;
    Line score = {};
    if (gameFinished()) {
        const int o = g.pieceCount[kO];
        const int x = g.pieceCount[kX];
        // The larger count comes first whichever side holds it: 20 and 29 give "29 to 20".
        std::snprintf(score, sizeof score, "%d to %d", std::max(o, x), std::min(o, x));
    }
    putField(kScoreColumn, kScoreRow, kScoreWidth, score);

    Line pass = {};
    // Sides are 0 and 1, so the flip names the side that moved last.
    const Side passer = static_cast<Side>(g.sideToMove ^ 1);
    // The last move sits one below moveNumber; the first test keeps the index from going below
    // zero at the start position.
    if (g.moveNumber > 0 && g.historyTo[g.moveNumber - 1] == kPassSquare)
        std::snprintf(pass, sizeof pass, "%c had to pass", sideLetter(passer));
    putField(kPassColumn, kPassRow, kPassWidth, pass, sideColour(passer));

    // Touches the notice row only when the limit state changes, in either direction, since
    // stepping back can lift the limit.
    if (atMoveLimit() != (g.moveLimitShown != 0)) {
        if (atMoveLimit()) {
            showMoveLimit();
        } else {
            moveCursor(1, kNoticeRow);  // the limit no longer holds
            clearToLineEnd();
        }
        g.moveLimitShown = atMoveLimit();
    }
}

void showMoveLimit() {
    moveCursor(1, kNoticeRow);
    clearToLineEnd();
    printFormatted("MOVE LIMIT");
}

void drawThinkingLine(int depth, std::uint64_t seconds) {
    moveCursor(kThinkingColumn, kThinkingRow);
    printFormatted("Computer thinking: depth %d, %llu s", depth,
                   static_cast<unsigned long long>(seconds));
    // Removes the tail of a longer earlier line, as when the seconds restart from 10 to 9 or less.
    clearToLineEnd();
}

void clearThinkingLine() {
    // Without a shown line nothing is cleared and the cursor stays put.
    if (!thinkProgress.shown) return;
    thinkProgress.shown = false;
    moveCursor(kThinkingColumn, kThinkingRow);
    clearToLineEnd();
}

void clearGuide() {
    for (int row = 1; row <= kSettingsRows; ++row) putField(kSettingsColumn, row, kSettingsWidth, "");
    clearThinkingLine();
    clearLegend();
}

}  // namespace tulka

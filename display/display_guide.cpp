#include "display/display_guide.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "console/console.h"
#include "display/colour_setting.h"
#include "display/display.h"
#include "display/layout.h"
#include "display/legend.h"
#include "display/screen_state.h"
#include "display/wide_view.h"
#include "engine/moves.h"

namespace tulka {

namespace {

constexpr int kSettingsWidth = kScreenColumns - kSettingsColumn + 1;

using Line = char[kScreenColumns + 1];

// Where a notice too long for the block may start: right of the move row's last move.
constexpr int kNoticeFirstColumn = 35;
constexpr int kNoticeWidth = kScreenColumns - kNoticeFirstColumn + 1;

// The notice the block's last row shows while it is not empty, kept with the block
// rather than in the game record, which a save leaves as it found it; and whether the
// last one drawn reached left of the block.
Line notice = {};
bool longNoticeShown = false;

const char* onOff(std::uint8_t flag) { return flag ? "on" : "off"; }

// Writes the text at a position in the colour, padded with blanks to the width.
void putField(int column, int row, int width, const char* text, std::uint8_t colour = kLightGrey) {
    setTextColour(colour);
    moveCursor(column, row);
    printFormatted("%-*s", width, text);
    setTextColour(kLightGrey);
}

}  // namespace

void drawSettings(const Settings& settings) {
    Line lines[kSettingsRows] = {};
    for (Side side : {kO, kX}) {
        if (settings.computerLevel[side] == 0 || gameFinished())  // no computer plays on after the end
            std::snprintf(lines[side], sizeof(Line), "%c: %s", sideLetter(side),
                          settings.partnerPlays[side] ? "partner" : "you");
        else if (settings.computerSeconds[side] != 0)
            std::snprintf(lines[side], sizeof(Line), "%c: computer, %d s", sideLetter(side),
                          settings.computerSeconds[side]);
        else
            std::snprintf(lines[side], sizeof(Line), "%c: computer, level %d", sideLetter(side),
                          settings.computerLevel[side]);
    }
    Line* setting = lines + kFirstSettingRow - 1;
    if (settings.selectedSeconds != 0)
        std::snprintf(setting[0], sizeof(Line), "Space hands %d s a move", settings.selectedSeconds);
    else
        std::snprintf(setting[0], sizeof(Line), "Space hands level %d", settings.selectedLevel);
    std::snprintf(setting[1], sizeof(Line), "Evaluation variant %d", settings.selectedVariant);
    if (colourSetting.terminalColours)
        std::snprintf(setting[2], sizeof(Line), "Blink: %s, own colours", onOff(settings.flashMoves));
    else
        std::snprintf(setting[2], sizeof(Line), "Blink moves: %s", onOff(settings.flashMoves));
    if (settings.bellAfterMoves)
        std::snprintf(setting[3], sizeof(Line), "Tone: %d ms", settings.beepMillis);
    else  // no tone sounds: the length is the pause after each computer move
        std::snprintf(setting[3], sizeof(Line), "Pause after move %d ms", settings.beepMillis);
    std::snprintf(setting[4], sizeof(Line), "Analysis line: %s", onOff(settings.showAnalysis));
    std::snprintf(lines[kHintRow - 1], sizeof(Line), "F1 keys");
    for (int row = kFirstSettingRow; row < kHintRow; ++row)
        putField(kSettingsColumn, row, kSettingsWidth, lines[row - 1]);
    if (longNoticeShown) putField(kNoticeFirstColumn, kHintRow, kSettingsColumn - kNoticeFirstColumn, "");
    const int length = static_cast<int>(std::strlen(notice));
    const int noticeColumn = std::clamp(kScreenColumns + 1 - length, kNoticeFirstColumn, kSettingsColumn);
    longNoticeShown = noticeColumn < kSettingsColumn;
    putField(noticeColumn, kHintRow, kScreenColumns + 1 - noticeColumn,
             notice[0] ? notice : lines[kHintRow - 1], notice[0] ? kYellow : kLightGrey);
    for (Side side : {kO, kX})
        putField(kSettingsColumn, side + 1, kSettingsWidth, lines[side], sideColour(side));
}

void showNotice(const char* text) { std::snprintf(notice, kNoticeWidth + 1, "%s", text); }

bool clearNotice() {
    if (notice[0] == '\0') return false;
    notice[0] = '\0';
    return true;
}

void drawOutcome() {
    GameState& g = game;
    Line outcome = {};
    std::uint8_t colour = kLightGrey;
    const Side passer = static_cast<Side>(g.sideToMove ^ 1);
    if (gameFinished()) {
        const int o = g.pieceCount[kO];
        const int x = g.pieceCount[kX];
        const bool xLeads = x > o;  // the larger count first, each with its side
        std::snprintf(outcome, sizeof outcome, "%c %d to %c %d", xLeads ? 'X' : 'O', std::max(o, x),
                      xLeads ? 'O' : 'X', std::min(o, x));
    } else if (g.moveNumber > 0 && g.historyTo[g.moveNumber - 1] == kPassSquare) {
        std::snprintf(outcome, sizeof outcome, "%c had to pass", sideLetter(passer));
        colour = sideColour(passer);
    }
    putField(kSettingsColumn, kOutcomeRow, kSettingsWidth, outcome, colour);

    if (atMoveLimit() != (screenState.moveLimitShown != 0)) {
        if (atMoveLimit()) {
            showMoveLimit();
        } else {
            moveCursor(1, kMessageRow);  // the limit no longer holds
            clearToLineEnd();
        }
        screenState.moveLimitShown = atMoveLimit();
    }
}

void showMoveLimit() {
    moveCursor(1, kMessageRow);
    clearToLineEnd();
    printFormatted("MOVE LIMIT");
}

void drawThinkingLine(int depth, std::uint64_t seconds) {
    Line text;
    std::snprintf(text, sizeof text, "Thinking: depth %d, %llu s", depth,
                  static_cast<unsigned long long>(seconds));
    putField(kSettingsColumn, kThinkingRow, kSettingsWidth, text);
    screenState.thinkingLineShown = 1;
}

void clearThinkingLine() {
    if (!screenState.thinkingLineShown) return;
    screenState.thinkingLineShown = 0;
    putField(kSettingsColumn, kThinkingRow, kSettingsWidth, "");
}

void clearGuide() {
    clearThinkingLine();
    for (int row = 1; row <= kSettingsRows; ++row)  // the outcome stays beside the result
        if (row != kOutcomeRow) putField(kSettingsColumn, row, kSettingsWidth, "");
    clearLegend();
    clearWideViews();
}

}  // namespace tulka

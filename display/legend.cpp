#include "display/legend.h"

#include <algorithm>
#include <iterator>

#include "engine/game_state.h"
#include "console/console.h"
#include "display/layout.h"

namespace tulka {

namespace {

struct LegendEntry {
    const char* keys;
    const char* text;
};

// The keys, the most needed first: a short window shows the first ones.
constexpr LegendEntry kLegend[] = {
    {"Cursor keys", "move the board cursor"},
    {"Enter", "select, move, cancel"},
    {"Home  Up/PgUp", "up-left, up-right"},
    {"End/Down  PgDn", "down-left, down-right"},
    {"Space", "computer plays the side"},
    {"1 to 9", "level Space hands over"},
    {"any key", "takes the side back"},
    {"Ctrl-N  Ctrl-O", "evaluation variant 0/1"},
    {"Ctrl-A", "analysis line on/off"},
    {"Ctrl-B", "blink moves on/off"},
    {"Ctrl-S", "tone length x10"},
    {"Ctrl-Left/Right", "a move back / forward"},
    {"Ctrl-PgUp/PgDn", "to the start / the end"},
    {"Ins  Del", "edit a cell at move 0"},
    {"F2  F3", "save / load the game"},
    {"F1  ?", "show / hide these keys"},
    {"Esc", "end the game"},
    {"Ctrl-Z", "suspend to the shell"},
};

constexpr int kEntryCount = static_cast<int>(std::size(kLegend));
constexpr int kEntryColumns = 2;
constexpr int kEntryWidth = kScreenColumns / kEntryColumns;
constexpr int kKeysWidth = 16;
static_assert((kEntryCount + kEntryColumns - 1) / kEntryColumns <= kLegendLastRow - kLegendTitleRow);

// Draws the title and as many entries as the window has rows for.
void drawLegend() {
    const int lastRow = std::min(kLegendLastRow, windowRows());
    if (lastRow < kLegendTitleRow) return;
    const int shown = std::min(kEntryCount, kEntryColumns * (lastRow - kLegendTitleRow));
    moveCursor(1, kLegendTitleRow);
    if (shown < kEntryCount)
        printFormatted("%-*s", kScreenColumns,
                       "Keys (F1 or ? hides them); the window is too short for the rest:");
    else
        printFormatted("%-*s", kScreenColumns, "Keys (F1 or ? hides them):");
    for (int i = 0; i < shown; ++i) {
        moveCursor(1 + kEntryWidth * (i % kEntryColumns), kLegendTitleRow + 1 + i / kEntryColumns);
        printFormatted("%-*s%-*s", kKeysWidth, kLegend[i].keys, kEntryWidth - kKeysWidth, kLegend[i].text);
    }
}

}  // namespace

void toggleLegend() {
    game.legendShown ^= 1;
    if (game.legendShown)
        drawLegend();
    else
        clearLegend();
}

void clearLegend() {
    for (int row = kLegendTitleRow; row <= kLegendLastRow; ++row) {
        moveCursor(1, row);
        clearToLineEnd();
    }
}

}  // namespace tulka

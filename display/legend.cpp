#include "display/legend.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "console/console.h"
#include "display/key_help.h"
#include "display/layout.h"
#include "display/screen_state.h"
#include "engine/game_state.h"

namespace tulka {

namespace {

// The title over the whole legend, which also says how to play again once a game is over.
constexpr const char* kFullLegendTitle =
    "Keys (F1 or ? hides them). Game over? n for a new game, or Ctrl-PgUp/F5:";
constexpr int kEntryColumns = 2;
constexpr int kEntryWidth = kScreenColumns / kEntryColumns;
constexpr int kKeysWidth = 16;

constexpr int length(const char* text) { return static_cast<int>(std::string_view(text).size()); }

// Returns where an entry's text starts: after the keys' column, or one blank after longer keys.
constexpr int textOffset(const KeyHelp& entry) { return std::max(kKeysWidth, length(entry.keys) + 1); }

// Returns how many keys the legend lists: all but the one its title names.
constexpr int legendEntryCount() {
    int count = 0;
    for (const KeyHelp& entry : kKeyHelp) count += entry.brief != nullptr;
    return count;
}

// Returns whether every entry ends a blank before the next column and every note fits a row.
constexpr bool legendFits() {
    for (const KeyHelp& entry : kKeyHelp)
        if (entry.brief != nullptr && textOffset(entry) + length(entry.brief) >= kEntryWidth) return false;
    for (const char* note : kLegendNotes)
        if (length(note) >= kScreenColumns) return false;
    return true;
}

constexpr int kEntryCount = legendEntryCount();
constexpr int kEntryRows = (kEntryCount + kEntryColumns - 1) / kEntryColumns;
constexpr int kNoteCount = static_cast<int>(std::size(kLegendNotes));
static_assert(legendFits());
static_assert(kEntryRows + kNoteCount <= kLegendLastRow - kLegendTitleRow, "the legend fits an 80x24 window");

// Draws the title and as many entries and notes as the window has rows for.
void drawLegend() {
    const int lastRow = std::min(kLegendLastRow, windowRows());
    const int rows = lastRow - kLegendTitleRow;
    const int shownEntries = std::clamp(kEntryColumns * rows, 0, kEntryCount);
    const int shownNotes = std::clamp(rows - kEntryRows, 0, kNoteCount);
    moveCursor(1, kLegendTitleRow);
    if (shownEntries == 0)
        printFormatted("%-*s", kScreenColumns,
                       "Keys (F1 or ? hides this): too short a window for them; see tulka --help");
    else if (shownNotes < kNoteCount)
        printFormatted("%-*s", kScreenColumns,
                       "Keys (F1 or ? hides them); the window is too short for the rest:");
    else
        printFormatted("%-*s", kScreenColumns, kFullLegendTitle);
    int shown = 0;
    for (const KeyHelp& entry : kKeyHelp) {
        if (entry.brief == nullptr) continue;
        if (shown == shownEntries) break;
        moveCursor(1 + kEntryWidth * (shown % kEntryColumns), kLegendTitleRow + 1 + shown / kEntryColumns);
        printFormatted("%-*s%-*s", textOffset(entry), entry.keys, kEntryWidth - textOffset(entry),
                       entry.brief);
        ++shown;
    }
    for (int i = 0; i < shownNotes; ++i) {
        moveCursor(1, kLegendTitleRow + 1 + kEntryRows + i);
        printFormatted("%-*s", kScreenColumns, kLegendNotes[i]);
    }
}

}  // namespace

void toggleLegend() {
    screenState.legendShown ^= 1;
    if (screenState.legendShown)
        drawLegend();
    else
        clearLegend();
}

void drawLegendIfShown() {
    if (screenState.legendShown) drawLegend();
}

void clearLegend() {
    for (int row = kLegendTitleRow; row <= kLegendLastRow; ++row) {
        moveCursor(1, row);
        clearToLineEnd();
    }
}

}  // namespace tulka

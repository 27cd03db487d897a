#include "savegame/line_entry.h"

#include "console/console.h"
#include "display/display.h"
#include "display/layout.h"
#include "engine/game_state.h"
#include "savegame/save_state.h"

namespace tulka {

namespace {

constexpr int kMaxLineLength = kScreenColumns;  // the typed line fills the row

}  // namespace

KeyValue readLine(const char* prompt) {
    int count = 0;
    moveCursor(1, kMessageRow);
    while (*prompt) putChar(*prompt++);
    clearToLineEnd();
    for (;;) {
        if (count < kMaxLineLength) {
            moveCursor(count + 1, kMessageRow);
            putChar(' ');
            moveCursor(count + 1, kMessageRow);
        } else {
            // A full line: the cursor rests on its last character, which stays.
            moveCursor(kMaxLineLength, kMessageRow);
        }
        const KeyValue key = readKeyValue();
        if (key == kKeyEsc) return kKeyEsc;
        if (key == kKeyBackspace || key == kKeyLeft) {
            if (count > 0) --count;
            continue;
        }
        if (key == kKeyEnter) {
            saveState.textLength = static_cast<std::uint16_t>(saveState.textLength + count);
            return kKeyEnter;
        }
        // Key value 0 (an extended key without a scan code) would end the text early.
        const bool full = count == kMaxLineLength || saveState.textLength + count >= kTextBufferSize;
        if (key == 0 || key > 0xFF || full) {
            errorBeep();
            continue;
        }
        putChar(static_cast<char>(key));
        if (count == 0) clearToLineEnd();
        saveState.textBuffer[saveState.textLength + count] = static_cast<char>(key);
        ++count;
    }
}

}  // namespace tulka

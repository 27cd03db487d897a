#include "savegame/line_entry.h"

#include "engine/game_state.h"
#include "ui/console.h"
#include "ui/display.h"

namespace tulka {

namespace {

constexpr std::uint16_t kBackspaceKey = 8;
constexpr std::uint16_t kLeftKey = 0x4B00;

}  // namespace

std::uint16_t readLine(const char* prompt) {
    int count = 0;
    moveCursor(1, kPromptRow);
    while (*prompt) putChar(*prompt++);
    clearToLineEnd();
    for (;;) {
        if (count < kMaxLineLength) {
            moveCursor(count + 1, kPromptRow);
            putChar(' ');
            moveCursor(count + 1, kPromptRow);
        } else {
            // A full line: the cursor rests on its last character, which stays.
            moveCursor(kMaxLineLength, kPromptRow);
        }
        const std::uint16_t key = readKeyValue();
        if (key == kEscKey) return kEscKey;
        if (key == kBackspaceKey || key == kLeftKey) {
            if (count > 0) --count;
            continue;
        }
        if (key == kEnterKey) {
            game.textLength = static_cast<std::uint16_t>(game.textLength + count);
            return kEnterKey;
        }
        // Key value 0 (an extended key without a scan code) would end the text early.
        const bool full = count == kMaxLineLength || game.textLength + count >= kTextBufferSize;
        if (key == 0 || key > 0xFF || full) {
            errorBeep();
            continue;
        }
        putChar(static_cast<char>(key));
        if (count == 0) clearToLineEnd();
        game.textBuffer[game.textLength + count] = static_cast<char>(key);
        ++count;
    }
}

}  // namespace tulka

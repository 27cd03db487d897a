#include "savegame/saved_game.h"

#include <cstdio>
#include <string_view>

#include "engine/move_text.h"
#include "savegame/file_reader.h"
#include "savegame/line_entry.h"
#include "savegame/save_target.h"
#include "console/console.h"
#include "display/display.h"
#include "display/layout.h"

namespace tulka {

namespace {

constexpr char kSavePrompt[] = "  Enter the pathname where to save the game";
constexpr char kCommentPrompt[] = "  Enter a comment line for the game";
constexpr char kLoadPrompt[] = "  Enter the pathname where to load the game";
constexpr char kFileErrorText[] = "FILE ERROR";

// Answers a file that cannot be used: two beeps, then FILE ERROR on the message row.
void reportFileError() {
    errorBeep();
    errorBeep();
    moveCursor(1, kMessageRow);
    for (const char* c = kFileErrorText; *c; ++c) putChar(*c);
    clearToLineEnd();
}

// Appends one byte to the text buffer; every text built here fits its 256 bytes.
void appendByte(char c) { game.textBuffer[game.textLength++] = c; }

void appendLineEnd() {
    appendByte('\r');
    appendByte('\n');
}

// Returns whether the text buffer reached the file; empties the buffer.
bool writeTextBuffer(const SaveTarget& target) {
    const bool written = writeSaveTarget(target, game.textBuffer, game.textLength);
    game.textLength = 0;
    return written;
}

// Returns whether the recorded line was written: the comment line already in the
// text buffer, the empty line, then two numbered entries a line.
bool writeGame(const SaveTarget& target) {
    appendLineEnd();
    for (int slot = 0; slot < kMaxGameMoves && game.historyTo[slot] != 0; ++slot) {
        if (slot % 2 == 0) {
            appendLineEnd();
            if (!writeTextBuffer(target)) return false;
        }
        std::snprintf(game.textBuffer + game.textLength, kTextBufferSize - game.textLength, "%5d ", slot + 1);
        game.textLength = static_cast<std::uint16_t>(game.textLength + 6);
        const MoveText text = moveText({game.historyFrom[slot], game.historyTo[slot]});
        for (char c : std::string_view(text.data())) appendByte(c);
    }
    appendLineEnd();
    return writeTextBuffer(target);
}

}  // namespace

void saveGame() {
    game.textLength = 0;
    if (readLine(kSavePrompt) == kKeyEsc) return;
    game.textBuffer[game.textLength] = '\0';
    SaveTarget target;
    if (!checkSaveTarget(game.textBuffer, target)) {
        reportFileError();
        return;
    }
    game.textLength = 0;
    appendByte(';');
    appendByte(' ');
    if (readLine(kCommentPrompt) == kKeyEsc) {
        abandonSaveTarget(target);
        return;
    }
    if (!openSaveTarget(target) || !writeGame(target) || !completeSaveTarget(target)) {
        abandonSaveTarget(target);
        reportFileError();
    }
}

void loadGame() {
    game.textLength = 0;
    if (readLine(kLoadPrompt) == kKeyEsc) return;
    game.textBuffer[game.textLength] = '\0';
    loadGameFile(game.textBuffer);
}

void loadGameFile(const char* name) {
    const char* reason = nullptr;
    const int fd = openSavedGame(name, reason);
    if (fd < 0) {
        reportFileError();
        return;
    }
    game.displayUpdates = 1;
    replayOpenSavedGame(fd);
}

}  // namespace tulka

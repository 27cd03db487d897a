#include "savegame/saved_game.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "engine/move_text.h"
#include "savegame/file_reader.h"
#include "savegame/line_entry.h"
#include "savegame/save_state.h"
#include "savegame/save_target.h"
#include "savegame/scanner.h"
#include "savegame/typed_path.h"
#include "console/console.h"
#include "display/display.h"
#include "display/display_guide.h"
#include "display/layout.h"

namespace tulka {

namespace {

constexpr char kSavePrompt[] = "  Enter the pathname where to save the game";
constexpr char kCommentPrompt[] = "  Enter a comment line for the game";
constexpr char kLoadPrompt[] = "  Enter the pathname where to load the game";
constexpr char kFileErrorText[] = "FILE ERROR";

constexpr char kSavedNotice[] = "Game saved";
constexpr char kNotSavedGame[] = "not a saved game";
constexpr char kCannotTakeSave[] = "cannot take a saved game";

// The message row holds a typed name or FILE ERROR, which the next move clears.
bool fileTextShown = false;

// Answers a file that cannot be used: two beeps, then FILE ERROR on the message row,
// with the reason beside the settings.
void reportFileError(const char* reason) {
    fileTextShown = true;
    errorBeep();
    errorBeep();
    moveCursor(1, kMessageRow);
    for (const char* c = kFileErrorText; *c; ++c) putChar(*c);
    clearToLineEnd();
    showNotice(reason);
}

// Returns the system's text for the failure just met, or the fallback where the
// check refused without a system error; errno is cleared before each step.
const char* failureText(const char* fallback) { return errno != 0 ? std::strerror(errno) : fallback; }

// Appends one byte to the text buffer; every text built here fits its 256 bytes.
void appendByte(char c) { saveState.textBuffer[saveState.textLength++] = c; }

// Returns whether the game, behind the comment line in the text buffer, now stands
// in the checked target; otherwise nothing is left behind and reason says why.
bool completeSave(SaveTarget& target, const char*& reason) {
    errno = 0;
    static char text[kMaxSaveBytes];
    const std::size_t length =
        formatRecordedLine(std::string_view(saveState.textBuffer, saveState.textLength), text, sizeof text);
    saveState.textLength = 0;
    if (openSaveTarget(target) && writeSaveTarget(target, text, length) && completeSaveTarget(target)) {
        saveState.unsavedMoves = 0;
        return true;
    }
    reason = failureText(kCannotTakeSave);
    abandonSaveTarget(target);
    return false;
}

// Returns whether the named file can take a save, with the reason when it cannot.
bool checkTarget(const char* name, SaveTarget& target, const char*& reason) {
    errno = 0;
    if (checkSaveTarget(name, target)) return true;
    reason = failureText(kCannotTakeSave);
    return false;
}

// Starts the comment line in the text buffer.
void startCommentLine() {
    saveState.textLength = 0;
    appendByte(';');
    appendByte(' ');
}

}  // namespace

std::size_t formatRecordedLine(std::string_view commentLine, char* out, std::size_t capacity) {
    std::size_t length = 0;
    const auto append = [&](std::string_view text) {
        const std::size_t room = std::min(text.size(), capacity - length);
        std::memcpy(out + length, text.data(), room);
        length += room;
    };
    append(commentLine);
    append("\r\n");
    for (int slot = 0; slot < kMaxGameMoves && game.historyTo[slot] != 0; ++slot) {
        if (slot % 2 == 0) append("\r\n");
        char number[8];
        std::snprintf(number, sizeof number, "%5d ", slot + 1);
        append(number);
        append(moveText({game.historyFrom[slot], game.historyTo[slot]}).data());
    }
    append("\r\n");
    return length;
}

void saveGame() {
    saveState.textLength = 0;
    fileTextShown = true;
    if (readLine(kSavePrompt) == kKeyEsc) return;
    saveState.textBuffer[saveState.textLength] = '\0';
    SaveTarget target;
    const char* reason = nullptr;
    const char* path = typedPath(saveState.textBuffer, reason);
    if (path == nullptr || !checkTarget(path, target, reason)) {
        reportFileError(reason);
        return;
    }
    startCommentLine();
    if (readLine(kCommentPrompt) == kKeyEsc) {
        abandonSaveTarget(target);
        return;
    }
    if (completeSave(target, reason))
        showNotice(kSavedNotice);
    else
        reportFileError(reason);
}

bool saveGameFile(const char* name, const char* comment, const char*& reason) {
    SaveTarget target;
    if (!checkTarget(name, target, reason)) return false;
    startCommentLine();
    for (const char* c = comment; *c != '\0' && saveState.textLength < kTextBufferSize / 2; ++c) appendByte(*c);
    return completeSave(target, reason);
}

bool loadGame() {
    saveState.textLength = 0;
    fileTextShown = true;
    if (readLine(kLoadPrompt) == kKeyEsc) return false;
    saveState.textBuffer[saveState.textLength] = '\0';
    const char* reason = nullptr;
    if (const char* path = typedPath(saveState.textBuffer, reason)) return loadGameFile(path);
    reportFileError(reason);
    return false;
}

void clearFileText() {
    if (!fileTextShown) return;
    fileTextShown = false;
    moveCursor(1, kMessageRow);
    clearToLineEnd();
}

bool loadGameFile(const char* name) {
    const char* reason = nullptr;
    const int fd = openSavedGame(name, reason);
    if (fd < 0) {
        reportFileError(reason == kNotRegularFile ? kNotSavedGame : reason);
        return false;
    }
    const std::uint8_t* bytes = nullptr;
    std::size_t length = 0;
    if (!readOpenSavedGame(fd, bytes, length, reason)) {
        reportFileError(reason);
        return false;
    }
    const GameTextSummary summary = summarizeGameText(bytes, length);
    if (!summary.commentLine && summary.lastEntry == 0) {
        reportFileError(kNotSavedGame);  // the current game stays
        return false;
    }
    game.displayUpdates = 1;
    replaySavedGame(bytes, length);
    if (game.moveNumber < summary.lastEntry) {
        static char notice[48];
        std::snprintf(notice, sizeof notice, "loaded %d of %d moves", game.moveNumber, summary.lastEntry);
        showNotice(notice);
    }
    saveState.unsavedMoves = 0;
    return true;
}

}  // namespace tulka

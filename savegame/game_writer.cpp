/*
 * Formats the recorded line as text and writes it to a save target. The comment line is gathered
 * in saveState's text buffer first, and completeSave then uses it up, so startCommentLine must
 * come before the comment's text and completeSave last. The target must have passed checkTarget.
 */
#include "savegame/game_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/move_text.h"
#include "savegame/save_state.h"

namespace tulka {

namespace {

constexpr char kCannotTakeSave[] = "cannot take a saved game";

// Returns the system's text for the failure just met, or the fallback where the
// check refused without a system error; errno is cleared before each step.
const char* failureText(const char* fallback) { return errno != 0 ? std::strerror(errno) : fallback; }

// Appends one byte to the text buffer; every text built here fits its 256 bytes.
void appendByte(char c) { saveState.textBuffer[saveState.textLength++] = c; }

}  // namespace

bool completeSave(SaveTarget& target, const char*& reason) {
    errno = 0;
    static char text[kMaxSaveBytes];
    const std::size_t length =
        formatRecordedLine(std::string_view(saveState.textBuffer, saveState.textLength), text, sizeof text);
    // The comment is already copied into text, so the buffer is emptied whether or not the save
    // succeeds.
    saveState.textLength = 0;
    if (openSaveTarget(target) && writeSaveTarget(target, text, length) && completeSaveTarget(target)) {
        // Reached only when opening, writing and completing have all succeeded; a failed save
        // leaves the moves counted as unsaved.
        saveState.unsavedMoves = 0;
        return true;
    }
    // Taken before the target is abandoned, since that cleanup may change errno.
    reason = failureText(kCannotTakeSave);
    abandonSaveTarget(target);
    return false;
}

bool checkTarget(const char* name, SaveTarget& target, const char*& reason) {
    errno = 0;
    if (checkSaveTarget(name, target)) return true;
    reason = failureText(kCannotTakeSave);
    return false;
}

void startCommentLine() {
    saveState.textLength = 0;
    appendByte(';');
    appendByte(' ');
}

std::size_t formatRecordedLine(std::string_view commentLine, char* out, std::size_t capacity) {
    std::size_t length = 0;
    const auto append = [&](std::string_view text) {
        // Text beyond the capacity is cut without a sign, and no ending null is written; callers
        // rely on the returned length.
        const std::size_t room = std::min(text.size(), capacity - length);
        std::memcpy(out + length, text.data(), room);
        length += room;
    };
    append(commentLine);
    append("\r\n");
    // Runs to the first empty slot, not to the current move number.
    for (int slot = 0; slot < kMaxGameMoves && game.historyTo[slot] != 0; ++slot) {
        // Slots 0 and 1 share a line and slot 2 starts the next. At slot 0 this break makes the
        // empty line below the comment.
        if (slot % 2 == 0) append("\r\n");
        char number[8];
        std::snprintf(number, sizeof number, "%5d ", slot + 1);
        append(number);
        append(moveText({game.historyFrom[slot], game.historyTo[slot]}).data());
    }
    append("\r\n");
    return length;
}

bool saveGameFile(const char* name, const char* comment, const char*& reason) {
    SaveTarget target;
    if (!checkTarget(name, target, reason)) return false;
    startCommentLine();
    // A long comment is cut, not refused; the leading "; " counts towards the half buffer.
    for (const char* c = comment; *c != '\0' && saveState.textLength < kTextBufferSize / 2; ++c)
        appendByte(*c);
    return completeSave(target, reason);
}

}  // namespace tulka

/*
 * Runs the save and load commands and reports their outcome. Both collect a name in
 * saveState.textBuffer, resolve it with typedPath and send failures to reportFileError. Loading
 * reads the whole file and summarises its text before the replay takes back the current game, so a
 * file refused up to then leaves that game in place.
 */
#include "savegame/saved_game.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "console/console.h"
#include "display/display.h"
#include "display/display_guide.h"
#include "display/layout.h"
#include "engine/move_text.h"
#include "savegame/file_reader.h"
#include "savegame/game_writer.h"
#include "savegame/line_entry.h"
#include "savegame/save_state.h"
#include "savegame/save_target.h"
#include "savegame/scanner.h"
#include "savegame/typed_path.h"

namespace tulka {

namespace {

constexpr char kSavePrompt[] = "  Enter the pathname where to save the game";
constexpr char kCommentPrompt[] = "  Enter a comment line for the game";
constexpr char kLoadPrompt[] = "  Enter the pathname where to load the game";
constexpr char kFileErrorText[] = "FILE ERROR";

constexpr char kSavedNotice[] = "Game saved";
constexpr char kNotSavedGame[] = "not a saved game";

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

}  // namespace

void saveGame() {
    saveState.textLength = 0;
    // Set ahead of the prompt, so that text left on the row by Esc is blanked later as well.
    fileTextShown = true;
    if (readLine(kSavePrompt) == kKeyEsc) return;
    saveState.textBuffer[saveState.textLength] = '\0';
    SaveTarget target;
    const char* reason = nullptr;
    const char* path = typedPath(saveState.textBuffer, reason);
    // The name is resolved and checked before the comment prompt, so a bad one is reported at
    // once; a null path ends the test before checkTarget runs.
    if (path == nullptr || !checkTarget(path, target, reason)) {
        reportFileError(reason);
        return;
    }
    startCommentLine();
    if (readLine(kCommentPrompt) == kKeyEsc) {
        // checkTarget has already worked on the target, so leaving here must give it up, unlike
        // Esc at the first prompt.
        abandonSaveTarget(target);
        return;
    }
    if (completeSave(target, reason))
        showNotice(kSavedNotice);
    else
        reportFileError(reason);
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
    // Either sign is enough: a lone ';' line loads as a game without moves, and "12 B2" passes
    // without a comment line.
    if (!summary.commentLine && summary.lastEntry == 0) {
        reportFileError(kNotSavedGame);  // the current game stays
        return false;
    }
    game.displayUpdates = 1;
    replaySavedGame(bytes, length);
    // If entry 9 of 14 is illegal, moveNumber stays at 8 and the later numbers no longer follow
    // it, giving "loaded 8 of 14 moves".
    if (game.moveNumber < summary.lastEntry) {
        static char notice[48];
        std::snprintf(notice, sizeof notice, "loaded %d of %d moves", game.moveNumber, summary.lastEntry);
        showNotice(notice);
    }
    // Comes after the replay, so the moves it made do not count as unsaved.
    saveState.unsavedMoves = 0;
    return true;
}

}  // namespace tulka

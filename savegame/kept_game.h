// The kept games: every game that ends with moves or edits not saved is kept in a
// file of its own in the user's state folder, $XDG_STATE_HOME/tulka or
// ~/.local/state/tulka, for tulka --resume and tulka --kept to find again. This
// module alone touches that folder: it refuses one that others could change,
// never follows a link at a kept file and never replaces one.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>

#include "display/settings.h"
#include "engine/game_state.h"

namespace tulka {

// The most games kept: writing one more removes the oldest beyond it.
inline constexpr int kKeptGamesBound = 20;

// Returns the state folder's name, or nullptr with the reason when neither
// XDG_STATE_HOME nor HOME names an absolute folder.
const char* stateFolderPath(const char*& reason);

// Notes the game as it stands, moves, start position and settings, as the text the
// exit writes; the main loop calls it at every turn, never while a search has
// trial moves in the history. At move 0 the board is noted as the start position.
void noteKeptGame(const Settings& settings);

// What keepUnsavedGame did: nothing (nothing unsaved), kept the game, or failed.
enum class KeepResult : unsigned char { kNothingToKeep, kKept, kFailed };

// Writes the game last noted to a new file in the state folder, creating its
// missing folders (mode 0700), when it was changed since it was last saved or
// loaded; path (the new file) and, after a failure, the reason are set for the
// exit line. Never replaces a kept file: two games ending together get two.
KeepResult keepUnsavedGame(const char*& path, const char*& reason);

// The kept games, newest first: full path names.
struct KeptGameList {
    int count = 0;
    char paths[kKeptGamesBound + 8][PATH_MAX] = {};
};

// Returns whether the state folder could be read (a missing one holds no game);
// list then holds its kept games, newest first, at most its capacity.
bool listKeptGames(KeptGameList& list, const char*& reason);

// Removes the state folder's temporary files that no running game is writing,
// left by a game killed during its exit write; touches nothing in a folder that
// fails the trust checks or does not exist.
void removeStaleTemporaries();

// The start position and settings kept beside a kept game's file.
// The bell and the partner's sides come from the command line, not from the kept file.
struct KeptStart {
    CellValue cells[kBoardCells] = {};
    Settings settings;
};

// Returns the length of the text kept beside a game for its start and settings.
std::size_t formatKeptStart(const KeptStart& start, char* out, std::size_t capacity);

// Returns whether the text held a whole board; the settings it names well are set.
bool parseKeptStart(const char* text, std::size_t length, KeptStart& start);

// Returns whether a start file stands beside the saved game's file and was read.
bool readKeptStart(const char* savedGame, KeptStart& start);

// Sets up the kept start position on the board through the piece operations.
void placeKeptStart(const KeptStart& start);

// Gives the game the kept settings: the computer's sides, levels and the rest.
void applyKeptSettings(const KeptStart& start, Settings& settings);

}  // namespace tulka

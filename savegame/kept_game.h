// The game kept when the program ends with moves not saved, and found again by
// --resume: one file in the user's state directory.
#pragma once

namespace tulka {

// Returns the name of the kept game's file, $XDG_STATE_HOME/tulka/last-game.sav or
// ~/.local/state/tulka/last-game.sav, or nullptr with the reason when neither can be named.
const char* keptGamePath(const char*& reason);

// What keepUnsavedGame did: nothing (no moves unsaved), kept the game, or failed.
enum class KeepResult : unsigned char { kNothingToKeep, kKept, kFailed };

// Writes the game to the kept game's file, creating its directories (mode 0700),
// when moves were made since it was last saved or loaded; the path and, after a
// failure, the reason are set for the exit line.
KeepResult keepUnsavedGame(const char*& path, const char*& reason);

}  // namespace tulka

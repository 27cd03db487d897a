// Writing a game to a file without the screen: the pieces F2 shares with the tools
// that save games of their own.
#pragma once

#include <cstddef>
#include <string_view>

#include "savegame/save_target.h"

namespace tulka {

// Returns whether the recorded line, behind the comment, now stands in the named file,
// written as F2 writes it; otherwise reason says why and nothing is left behind.
bool saveGameFile(const char* name, const char* comment, const char*& reason);

// Returns the length of the saved game's text written to out (cut at capacity): the
// comment line, an empty line, then the recorded line's entries two to a line.
std::size_t formatRecordedLine(std::string_view commentLine, char* out, std::size_t capacity);

// Returns whether the game, behind the comment line in the text buffer, now stands
// in the checked target; otherwise nothing is left behind and reason says why.
bool completeSave(SaveTarget& target, const char*& reason);

// Returns whether the named file can take a save, with the reason when it cannot.
bool checkTarget(const char* name, SaveTarget& target, const char*& reason);

// Starts the comment line in the text buffer.
void startCommentLine();

}  // namespace tulka

// Saving the recorded line to a text file and loading a saved game back.
#pragma once

#include <cstddef>
#include <string_view>

namespace tulka {

// Writes the recorded line, behind a typed comment, to a file the user names (F2).
// An earlier file of that name is replaced only once the new one is wholly written.
void saveGame();

// Returns whether the recorded line, behind the comment, now stands in the named file,
// written as F2 writes it; otherwise reason says why and nothing is left behind.
bool saveGameFile(const char* name, const char* comment, const char*& reason);

// Returns the length of the saved game's text written to out (cut at capacity): the
// comment line, an empty line, then the recorded line's entries two to a line.
std::size_t formatRecordedLine(std::string_view commentLine, char* out, std::size_t capacity);

// Replaces the game by the entries of a file the user names ("~/" for the home folder),
// replayed over the position before move 1 (F3); returns whether the game was replaced.
bool loadGame();

// Blanks the message row if a prompt or FILE ERROR left text there: the next move,
// or a think about to write its analysis there, calls it.
void clearFileText();

// Loads the named file as loadGame does once the name is typed; FILE ERROR when it
// cannot be read. Returns whether the game was replaced.
bool loadGameFile(const char* name);

}  // namespace tulka

// Saving the recorded line to a text file and loading a saved game back.
#pragma once

namespace tulka {

// Writes the recorded line, behind a typed comment, to a file the user names (F2).
// An earlier file of that name is replaced only once the new one is wholly written.
void saveGame();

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

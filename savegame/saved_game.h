// Saving the recorded line to a text file and loading a saved game back.
#pragma once

#include "engine/game_state.h"

namespace tulka {

inline constexpr char kSavePrompt[] = "  Enter the pathname where to save the game";
inline constexpr char kCommentPrompt[] = "  Enter a comment line for the game";
inline constexpr char kLoadPrompt[] = "  Enter the pathname where to load the game";
inline constexpr char kFileErrorText[] = "FILE ERROR";

// Appends the square's two-character name to textBuffer at textLength.
void appendSquareName(Square square);

// Writes the recorded line, behind a typed comment, to a file the user names (F2).
// An earlier file of that name is replaced only once the new one is wholly written.
void saveGame();

// Replaces the game by the entries of a file the user names, replayed over the
// position before move 1 (F3).
void loadGame();

// Loads the named file as loadGame does once the name is typed; FILE ERROR when it cannot be read.
void loadGameFile(const char* name);

}  // namespace tulka

// The program's game: start position, first screen, main loop and the final cursor.
#pragma once

namespace tulka {

// Runs the game from the start position, with the named saved game loaded onto
// it unless the name is nullptr, until the player presses Esc. A resumed game
// first takes the start position and settings kept beside its file.
void runGame(const char* savedGame, bool resumed = false);

// Carries out moves and commands until Esc.
void mainLoop();

}  // namespace tulka

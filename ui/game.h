// The program's game: start position, first screen, main loop and the final cursor.
#pragma once

namespace tulka {

// Runs the game from the start position until the player presses Esc.
void runGame();

// Carries out moves and commands until Esc.
void mainLoop();

}  // namespace tulka

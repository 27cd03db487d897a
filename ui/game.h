// The program's game: start position, first screen, main loop and the final cursor.
#pragma once

namespace tulka {

// Runs the game from the start position until the player ends it.
void runGame();

}  // namespace tulka

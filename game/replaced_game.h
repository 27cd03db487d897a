// The one rule for the keys that replace the game (n for a new game, F3 to load one):
// a game with moves not saved is kept first, as the exit keeps it, and the block says so.
#pragma once

namespace tulka {

// Returns whether the game may be replaced: nothing was unsaved, or it is kept now. When
// it cannot be kept the block says why, and the same key pressed again replaces it.
bool keepGameBeforeReplacing(bool again);

// Starts a new game from the start position, the computer's sides handed to the players.
void startNewGame();

}  // namespace tulka

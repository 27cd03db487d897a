// Move and command input: the board cursor, the selection, the automatic pass
// and the computer's turn.
#pragma once

#include "ui/keys.h"

namespace tulka {

// The computer gives up its sides at the start of every turn from this move on.
inline constexpr std::uint16_t kComputerMoveLimit = 200;

// Returns Enter with the move in currentFrom/currentTo, or a command key for the main loop.
KeyValue readMoveOrCommand();

}  // namespace tulka

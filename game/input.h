// Move and command input: the board cursor, the selection, the automatic pass
// and the computer's turn.
#pragma once

#include "console/keys.h"

namespace tulka {

// Returns Enter with the move in currentFrom/currentTo, or a command key for the main loop.
KeyValue readMoveOrCommand();

}  // namespace tulka

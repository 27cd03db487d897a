// The engine's cell redraw for the programs that never draw: with display updates off,
// the engine never calls it.
#include "engine/pieces.h"

namespace tulka {

void redrawCell(Square) {}

}  // namespace tulka

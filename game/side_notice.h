// The block's note when sides the computer played go back to the players: a key
// during its think, or a step through the recorded moves.
#pragma once

namespace tulka {

// Says which sides the players have now and how Space gives them back; nothing for none.
void noteSidesHandedBack(bool o, bool x);

}  // namespace tulka

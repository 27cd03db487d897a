// The one place a think polls the console: whether a key is waiting, with the
// thinking line kept up to date at a bounded rate meanwhile.
#pragma once

#include <cstdint>

namespace tulka {

// Records that an iteration searching depth + 1 plies begins; depth 0 also starts the clock.
void noteIterationStart(std::uint8_t depth);

// Returns whether a key is waiting, without taking it, after redrawing the thinking
// line if it is due.
bool keyWaitingDuringThink();

}  // namespace tulka

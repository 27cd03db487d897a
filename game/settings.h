// The game's record of the player's settings.
#pragma once

#include "display/settings.h"

namespace tulka {

extern constinit Settings settings;

}  // namespace tulka

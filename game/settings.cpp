#include "game/settings.h"

namespace tulka {

constinit Settings settings;

}  // namespace tulka

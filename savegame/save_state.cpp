#include "savegame/save_state.h"

namespace tulka {

constinit SaveState saveState;

}  // namespace tulka

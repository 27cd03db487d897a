#include "display/screen_state.h"

namespace tulka {

constinit ScreenState screenState;

}  // namespace tulka

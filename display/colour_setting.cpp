/*
 * Keeps the stored flag and the console's colour mode in step.
 */
#include "display/colour_setting.h"

#include "console/console.h"

namespace tulka {

ColourSetting colourSetting;

void setTerminalColours(bool on) {
    colourSetting.terminalColours = on ? 1 : 0;
    useTerminalColours(on);
}

}  // namespace tulka

// Whether the game shows its plain text in the terminal's own colours (--terminal-colours,
// the c key): the terminal's background and default colour instead of light grey on black,
// with O, X and the marks still in their colours.
#pragma once

#include <cstdint>

namespace tulka {

struct ColourSetting {
    std::uint8_t terminalColours = 0;
};

extern ColourSetting colourSetting;

// Sets the setting and has the console show it.
void setTerminalColours(bool on);

}  // namespace tulka

// Placeholder until the ncurses console lands.
#include "ui/console.h"

namespace tulka {
void clearScreen() {}
void setTextAttribute(std::uint8_t) {}
void setTextColour(std::uint8_t) {}
void moveCursor(int, int) {}
void putChar(char) {}
void clearToLineEnd() {}
bool keyWaiting() { return false; }
std::uint8_t readKey() { return 27; }
void toneOn(std::uint16_t) {}
void toneOff() {}
void delayMillis(std::uint16_t) {}
}  // namespace tulka

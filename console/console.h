// The console and speaker operations: the program's only door to the terminal.
// Two implementations exist, chosen at link time: console/terminal.cpp (ncurses, for
// the game) and console/memory_console.cpp (an in-memory 80x25 screen, for tests and
// the headless engine program).
#pragma once

#include <cstdint>

namespace tulka {

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;

// The largest window the game draws in: the room past column 80 and row 25 holds
// the views that only a wide or tall window shows.
inline constexpr int kMaxWindowColumns = 200;
inline constexpr int kMaxWindowRows = 60;

// The row the cursor rests on when the game ends, below all the game draws; a
// window needs at least this many rows.
inline constexpr int kExitRow = 13;

// Colour numbers of the 16 standard text colours that the game uses.
inline constexpr std::uint8_t kLightGrey = 7;
inline constexpr std::uint8_t kDarkGrey = 8;
inline constexpr std::uint8_t kLightBlue = 9;
inline constexpr std::uint8_t kLightRed = 12;
inline constexpr std::uint8_t kYellow = 14;

// Blanks every cell in the current attribute and puts the cursor at (1, 1).
void clearScreen();

// Replaces the attribute: foreground in the low four bits, background in the next three.
void setTextAttribute(std::uint8_t attribute);

// Replaces the foreground colour and keeps the background.
void setTextColour(std::uint8_t colour);

// Moves the cursor to a 1-based column and row; a position off the screen is ignored.
void moveCursor(int column, int row);

// Writes a character at the cursor and moves the cursor one column right.
void putChar(char c);

// Writes formatted text as putChar would, with no line-break translation.
void printFormatted(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Blanks from the cursor to column 80; the cursor stays.
void clearToLineEnd();

// Returns whether a key is waiting, without taking it.
bool keyWaiting();

// Waits for a key: an ordinary key gives its code, an extended key 0 and then its scan code.
std::uint8_t readKey();

// What ended a wait for input, in the order waitForInput looks at them.
enum class WaitResult : std::uint8_t {
    ended,       // endRequested holds: every key reads as Esc now
    key,         // a key is waiting: readKey returns at once
    resized,     // the window changed size and the screen has been painted again
    descriptor,  // the watched descriptor can be read
    timer,       // clockMillis has reached the deadline
};

inline constexpr std::uint64_t kNoDeadline = UINT64_MAX;

// Waits until a key is waiting, the watched descriptor can be read or clockMillis
// reaches the deadline, keeping the screen painted and acting on signals as readKey
// does; returns what ended the wait. The game loop waits here, so that a partner's
// move or a clock wakes it as a key does.
WaitResult waitForInput(std::uint64_t deadlineMillis = kNoDeadline);

// Makes waitForInput watch a file descriptor for reading as well, or none for -1.
// Only waitForInput watches it; readKey and keyWaiting look at the keys alone.
void watchDescriptor(int descriptor);

// Starts a steady tone of the given frequency.
void toneOn(std::uint16_t hertz);

// Stops the tone.
void toneOff();

// Returns after the given time; keys pressed meanwhile stay queued.
void delayMillis(std::uint16_t millis);

// Returns how many rows the window shows now, at most kMaxWindowRows; the game draws rows 1 to
// 12 in any case.
int windowRows();

// Returns how many columns the window shows now, at least 80 while the game shows, at most
// kMaxWindowColumns. Text placed left of column 81 stops at column 80; text placed right of it
// runs on to the window's edge.
int windowColumns();

// Shows the text in the terminal's own default colours where the game writes light grey on
// black (on) or in the game's own (off); every other colour stays.
void useTerminalColours(bool on);

// Acts on any pending signal and returns whether the game must end: Ctrl-C, or a terminal
// that has hung up. Loops that read or wait look at it.
bool endRequested();

// Returns a monotonic millisecond clock: real time on the terminal, the virtual clock in memory.
std::uint64_t clockMillis();

struct ScreenPosition {
    int column;  // 1-based
    int row;
};

// Returns where the left click that readKey last gave as kKeyClick was made.
ScreenPosition lastClick();

// Returns the next key value: the code of an ordinary key, or scan code * 256.
std::uint16_t readKeyValue();

}  // namespace tulka

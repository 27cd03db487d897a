// The in-memory console: an 80x25 screen (larger on request) of characters and attributes, a queue
// of scripted keys, a virtual millisecond clock and a log of tones. Tests and
// the headless engine program link it in place of the terminal.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace tulka::memory_console {

struct Tone {
    std::uint16_t hertz;
    std::uint64_t startMillis;
    std::uint64_t millis;
};

// Blanks the screen, empties the key queue and the tone log and sets the clock to 0.
void reset();

// Queues key values: an ordinary key as its code, an extended key as scan code * 256.
// readKey throws std::logic_error once they have run out, failing the test that reads on.
void pushKeys(std::initializer_list<std::uint16_t> keyValues);
void pushKey(std::uint16_t keyValue);

// Queues a left click at a 1-based screen position, visible at once or, as
// pushKeyAfterPolls, once keyWaiting has been asked afterPolls times more.
void pushClick(int column, int row, std::uint64_t afterPolls = 0);

// Queues a key that only becomes visible once keyWaiting has been asked the given
// number of times more, as if it were pressed while the program works.
void pushKeyAfterPolls(std::uint64_t polls, std::uint16_t keyValue);

// Queues a key that arrives only when readKey finds nothing else queued, as a
// player would press it once the computer has stopped by itself.
void pushKeyWhenWaitedFor(std::uint16_t keyValue);

// Makes the watched descriptor readable at the given clock time: one wake of
// waitForInput, which moves the clock there when it comes before the deadline.
void makeDescriptorReadyAt(std::uint64_t millis);

// Moves the clock on, as time passing while the program works.
void advanceClock(std::uint64_t millis);

// Returns the descriptor waitForInput watches, -1 for none.
int watchedDescriptor();

// Returns the number of key codes still queued.
std::size_t keysQueued();

// Returns how often keyWaiting has been asked.
std::uint64_t keyPolls();

// Returns the character and attribute of the cell at a 1-based column and row.
char charAt(int column, int row);
std::uint8_t attributeAt(int column, int row);
std::uint8_t colourAt(int column, int row);

// Returns the 80 characters of a 1-based row.
std::string rowText(int row);

// Returns the characters from column to column + length - 1 of a row.
std::string textAt(int column, int row, int length);

int cursorColumn();
int cursorRow();

// Returns the virtual clock, advanced by delayMillis, waitForInput and advanceClock.
std::uint64_t clockMillis();

// Makes endRequested answer true once it has answered false the given number of times, as an
// end signal or a hung-up terminal arriving then would.
void requestEndAfter(std::uint64_t checks);

// Makes windowRows answer the given number of rows, as a shorter window would.
void setWindowRows(int rows);

// Makes windowColumns and windowRows answer a larger window, up to kMaxWindowColumns x kMaxWindowRows.
void setWindowSize(int columns, int rows);

// Returns whether the game asked for the terminal's own colours.
bool terminalColoursUsed();

// Returns the tones sounded so far, each with its start time and length.
const std::vector<Tone>& tones();

// Returns the number of error beeps (440 Hz tones) sounded so far.
int errorBeepCount();

}  // namespace tulka::memory_console

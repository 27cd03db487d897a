// Opening and closing the real terminal that console/terminal.cpp drives.
#pragma once

namespace tulka {

// Returns nullptr once the terminal is ready for the game, else a one-line text
// naming why it cannot be used; the terminal is then left untouched.
const char* openTerminal();

// Gives the terminal back as it was found; the last screen stays visible.
void closeTerminal();

// Returns the signal (SIGTERM, SIGHUP) that ended the game, 0 when none did; once the
// terminal is closed, the program ends by it.
int endingSignal();

// Blocks (hold) or unblocks the signals whose default action ends the program
// but does not crash it: held while the game is written at the exit, so that a
// second one cannot cut the write short; those that came meanwhile act once unblocked.
void holdEndSignals(bool hold);

}  // namespace tulka

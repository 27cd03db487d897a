// The game program: reads its command line, takes the terminal, plays until Esc
// and gives the terminal back, keeping a game that ended unsaved.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/game_state.h"
#include "savegame/kept_game.h"
#include "ui/game.h"
#include "ui/terminal.h"
#include "ui/version.h"

namespace {

constexpr char kUsage[] =
    "usage: tulka [--no-bell] [FILE | --resume]\n"
    "       tulka --help | --version\n"
    "\n"
    "Plays Tulka in a terminal of at least 80x13; FILE is a saved game to load at the start.\n"
    "A game ended with moves not saved is kept in $XDG_STATE_HOME/tulka/last-game.sav\n"
    "(~/.local/state/tulka/last-game.sav when XDG_STATE_HOME is not set).\n"
    "\n"
    "  --resume   start with the kept game loaded\n"
    "  --no-bell  no bell after the computer's moves\n"
    "\n"
    "Keys:\n"
    "  Home Up PgUp Left Right End Down PgDn  move the board cursor (keypad 7 9 4 6 1 3)\n"
    "  Enter or a left click   select a piece, cancel, grow or jump there\n"
    "  Space                   the computer plays the side to move; any key takes it back\n"
    "  h                       the move the computer would play, shown until the next key\n"
    "  1 to 9                  the computer's level\n"
    "  Ctrl-N / Ctrl-O         evaluation variant 0 / 1\n"
    "  Ctrl-A                  analysis line on or off\n"
    "  Ctrl-S                  tone length after a computer move\n"
    "  Ctrl-B                  blink moves on or off\n"
    "  Ctrl-Left / Ctrl-Right  one move back / forward (F6 / F7)\n"
    "  Ctrl-PgUp / Ctrl-PgDn   to the start / the end (F5 / F8)\n"
    "  Ins / Del               edit the position before the first move\n"
    "  F2 / F3                 save / load a game\n"
    "  Ctrl-Z                  suspend\n"
    "  Esc or Ctrl-C           end the game\n";

// Returns the exit status of a command line that makes no sense.
int badArgument(const char* argument) {
    std::fprintf(stderr, "tulka: unexpected argument '%s' (try tulka --help)\n", argument);
    return 2;
}

// Writes the exit line below the board: where the game was kept, or why it could not be.
void reportKeptGame() {
    const char* path = nullptr;
    const char* reason = nullptr;
    switch (tulka::keepUnsavedGame(path, reason)) {
    case tulka::KeepResult::kNothingToKeep: break;
    case tulka::KeepResult::kKept:
        std::puts("The game is kept: tulka --resume goes on with it.");  // one row, whatever the path
        break;
    case tulka::KeepResult::kFailed:
        std::fprintf(stderr, "tulka: the game could not be kept in %s: %s\n", path ? path : "the state folder",
                     reason);
        break;
    }
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("tulka %s\n", tulka::kVersion);
        return 0;
    }
    const char* savedGame = nullptr;
    bool resume = false;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (std::strcmp(argument, "--resume") == 0 && !resume && savedGame == nullptr)
            resume = true;
        else if (std::strcmp(argument, "--no-bell") == 0)
            tulka::game.bellAfterMoves = 0;
        else if (argument[0] != '-' && argument[0] != '\0' && !resume && savedGame == nullptr)
            savedGame = argument;
        else
            return badArgument(argument);
    }
    if (resume) {
        const char* reason = nullptr;
        savedGame = tulka::keptGamePath(reason);
        if (savedGame == nullptr) {
            std::fprintf(stderr, "tulka: no kept game to resume: %s\n", reason);
            return 1;
        }
    }
    if (const char* problem = tulka::openTerminal()) {
        std::fprintf(stderr, "tulka: %s\n", problem);
        return 1;
    }
    tulka::runGame(savedGame);
    tulka::closeTerminal();
    reportKeptGame();
    if (const int signal = tulka::endingSignal(); signal != 0) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        std::_Exit(128 + signal);
    }
    return 0;
}

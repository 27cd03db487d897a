// The game program: reads its command line, takes the terminal, plays until Esc
// and gives the terminal back.
#include <cstdio>
#include <cstring>

#include "game/game.h"
#include "console/terminal.h"
#include "display/version.h"

namespace {

constexpr char kUsage[] =
    "usage: tulka [FILE]\n"
    "       tulka --help | --version\n"
    "\n"
    "Plays Tulka in a terminal of at least 80x13; FILE is a saved game to load at the start.\n"
    "\n"
    "Keys:\n"
    "  Home Up PgUp Left Right End Down PgDn  move the board cursor (keypad 7 9 4 6 1 3)\n"
    "  Enter or a left click   select a piece, cancel, grow or jump there\n"
    "  Space                   the computer plays the side to move; any key takes it back\n"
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

}  // namespace

int main(int argc, char** argv) {
    const char* savedGame = nullptr;
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("tulka %s\n", tulka::kVersion);
        return 0;
    }
    if (argc == 2 && argv[1][0] != '-' && argv[1][0] != '\0') {
        savedGame = argv[1];
    } else if (argc != 1) {
        std::fprintf(stderr, "tulka: unexpected argument '%s' (try tulka --help)\n",
                     argc == 2 ? argv[1] : argv[2]);
        return 2;
    }
    if (const char* problem = tulka::openTerminal()) {
        std::fprintf(stderr, "tulka: %s\n", problem);
        return 1;
    }
    tulka::runGame(savedGame);
    tulka::closeTerminal();
    return 0;
}

// The game program: reads its command line, takes the terminal, plays until Esc
// and gives the terminal back.
#include <cstdio>
#include <cstring>

#include "ui/game.h"
#include "ui/terminal.h"
#include "ui/usage.h"
#include "ui/version.h"

// Exit status is 0 after help, version or a finished game, 2 for bad arguments and 1 when the
// terminal cannot be opened. Help and version return before openTerminal, so they also work with
// output sent to a pipe.
int main(int argc, char** argv) {
    const char* savedGame = nullptr;
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        tulka::printUsage(stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("tulka %s\n", tulka::kVersion);
        return 0;
    }
    if (argc == 2 && argv[1][0] != '-' && argv[1][0] != '\0') {
        savedGame = argv[1];
    } else if (argc != 1) {
        // Names the first surplus argument: "tulka a b" reports b.
        std::fprintf(stderr, "tulka: unexpected argument '%s' (try tulka --help)\n",
                     argc == 2 ? argv[1] : argv[2]);
        return 2;
    }
    // A null result means success.
    if (const char* problem = tulka::openTerminal()) {
        std::fprintf(stderr, "tulka: %s\n", problem);
        return 1;
    }
    tulka::runGame(savedGame);
    tulka::closeTerminal();
    return 0;
}

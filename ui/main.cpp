// The game program: takes the terminal, plays until Esc and gives the terminal back.
#include <cstdio>

#include "ui/game.h"
#include "ui/terminal.h"

int main() {
    if (const char* problem = tulka::openTerminal()) {
        std::fprintf(stderr, "tulka: %s\n", problem);
        return 1;
    }
    tulka::runGame();
    tulka::closeTerminal();
    return 0;
}

#include "ui/game.h"

int main() {
    tulka::runGame();
    return 0;
}

// Paints the sample calls on the real terminal and waits for a key.
#include <cstdio>

#include "console/sample_calls.h"
#include "console/terminal.h"

int main() {
    if (const char* problem = tulka::openTerminal()) {
        std::fprintf(stderr, "sample: %s\n", problem);
        return 1;
    }
    tulka::testing::paintSample();
    tulka::readKey();
    tulka::closeTerminal();
    return 0;
}

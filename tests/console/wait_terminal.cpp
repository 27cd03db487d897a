// Waits on the real terminal for each thing the one wait can wake for, in turn: a
// deadline with nothing else, a watched pipe with a byte in it, and a key typed
// while the pipe is drained; then prints what each wait returned and the key.
#include <unistd.h>

#include <cstdio>

#include "console/console.h"
#include "console/terminal.h"

namespace {

const char* nameOf(tulka::WaitResult result) {
    switch (result) {
    case tulka::WaitResult::ended: return "ended";
    case tulka::WaitResult::key: return "key";
    case tulka::WaitResult::resized: return "resized";
    case tulka::WaitResult::descriptor: return "descriptor";
    case tulka::WaitResult::timer: return "timer";
    }
    return "?";
}

}  // namespace

int main() {
    using namespace tulka;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return 1;
    if (const char* problem = openTerminal()) {
        std::fprintf(stderr, "wait sample: %s\n", problem);
        return 1;
    }
    watchDescriptor(pipeEnds[0]);
    const std::uint64_t start = clockMillis();
    const WaitResult first = waitForInput(start + 150);
    const bool waitedItsTime = clockMillis() >= start + 150;
    const char byte = 'p';
    if (write(pipeEnds[1], &byte, 1) != 1) return 1;
    const WaitResult second = waitForInput();
    char drained = 0;
    if (read(pipeEnds[0], &drained, 1) != 1) return 1;
    moveCursor(1, 1);
    printFormatted("waiting for a key");
    const WaitResult third = waitForInput();
    const char key = static_cast<char>(readKey());
    closeTerminal();
    std::printf("\nwait=%s%s %s %s %c\n", nameOf(first), waitedItsTime ? "" : "(early)", nameOf(second),
                nameOf(third), key);
    return 0;
}

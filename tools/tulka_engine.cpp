// The headless engine program: move-tree counts, thinks and the benchmark,
// printed in fixed formats for other programs to read.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/board.h"
#include "engine/game_state.h"
#include "engine/perft.h"
#include "savegame/scanner.h"

namespace {

using namespace tulka;

int usage() {
    std::fprintf(stderr,
                 "usage: tulka-engine perft DEPTH [FILE]\n");
    return 2;
}

// Returns whether text is a whole decimal number from low to high, stored in value.
bool parseNumber(const char* text, int low, int high, int& value) {
    char* end = nullptr;
    const long number = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || number < low || number > high) return false;
    value = static_cast<int>(number);
    return true;
}

// Sets up the start position and replays the saved game in the file onto it.
bool setUpPosition(const char* path) {
    newGame();
    if (path == nullptr) return true;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "tulka-engine: cannot read %s\n", path);
        return false;
    }
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                          std::istreambuf_iterator<char>()};
    replaySavedGame(bytes.data(), bytes.size());
    return true;
}

int runPerft(int argc, char** argv) {
    int depth = 0;
    if (argc < 3 || argc > 4 || !parseNumber(argv[2], 1, kMaxSearchPlies, depth)) return usage();
    if (!setUpPosition(argc == 4 ? argv[3] : nullptr)) return 1;
    for (int d = 1; d <= depth; ++d)
        std::printf("depth %d nodes %llu\n", d, static_cast<unsigned long long>(perft(d)));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    if (std::strcmp(argv[1], "perft") == 0) return runPerft(argc, argv);
    return usage();
}

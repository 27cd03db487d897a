// The headless engine program: move-tree counts, thinks and the benchmark,
// printed in fixed formats for other programs to read.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/bench_positions.h"
#include "ai/think.h"
#include "engine/board.h"
#include "engine/moves.h"
#include "engine/game_state.h"
#include "engine/perft.h"
#include "savegame/file_reader.h"

namespace {

using namespace tulka;

constexpr char kUsage[] =
    "usage: tulka-engine perft DEPTH [FILE]\n"
    "       tulka-engine think LEVEL [--variant 0|1] [FILE]\n"
    "       tulka-engine bench\n"
    "       tulka-engine --help\n";

// Returns the exit status of a command line that makes no sense, after the usage on stderr.
int usage() {
    std::fputs(kUsage, stderr);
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
    const char* reason = nullptr;
    const int fd = openSavedGame(path, reason);
    if (fd < 0) {
        std::fprintf(stderr, "tulka-engine: %s: %s\n", path, reason);
        return false;
    }
    replayOpenSavedGame(fd);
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

// Returns the move as a saved game writes its fields, without padding.
std::string moveText(Square from, Square to) {
    std::string text;
    if (from != kNoSquare) {
        for (char c : squareName(from)) text += c;
        text += '-';
    }
    for (char c : squareName(to)) text += c;
    return text;
}

// Returns the microseconds taken by a think at the level, with its nodes in searchNodes.
long long timedThink(int level) {
    searchNodes = 0;
    const auto start = std::chrono::steady_clock::now();
    think(static_cast<std::uint8_t>(level));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    return std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count();
}

// Returns the score of the last think in O's view, as the analysis line shows it.
Score thinkScoreForO() {
    return game.sideToMove == kX ? static_cast<Score>(-thinkScore) : thinkScore;
}

long long nodesPerSecond(std::uint64_t nodes, long long us) {
    return us > 0 ? static_cast<long long>(nodes * 1000000 / us) : 0LL;
}

int runThink(int argc, char** argv) {
    int level = 0;
    int variant = 0;
    const char* path = nullptr;
    if (argc < 3 || !parseNumber(argv[2], 1, kMaxSearchPlies, level)) return usage();
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--variant") == 0) {
            if (++i == argc || !parseNumber(argv[i], 0, 1, variant)) return usage();
        } else if (path == nullptr) {
            path = argv[i];
        } else {
            return usage();
        }
    }
    if (!setUpPosition(path)) return 1;
    game.computerVariant[game.sideToMove] = static_cast<std::uint8_t>(variant);
    const long long us = timedThink(level);
    std::printf("move %s score %04X nodes %llu ms %lld nps %lld\n",
                moveText(game.currentFrom, game.currentTo).c_str(), thinkScoreForO(),
                static_cast<unsigned long long>(searchNodes), us / 1000,
                nodesPerSecond(searchNodes, us));
    return 0;
}

int runBench(int argc, char**) {
    if (argc != 2) return usage();
    std::uint64_t totalNodes = 0;
    long long totalUs = 0;
    for (const BenchPosition& position : kBenchPositions) {
        setUpBenchPosition(position);
        const int pieces = game.pieceCount[kO] + game.pieceCount[kX];
        const long long us = timedThink(position.level);
        std::printf("%-8s pieces %d level %d move %s score %04X nodes %llu ms %lld nps %lld\n",
                    position.name, pieces, position.level,
                    moveText(game.currentFrom, game.currentTo).c_str(), thinkScoreForO(),
                    static_cast<unsigned long long>(searchNodes), us / 1000,
                    nodesPerSecond(searchNodes, us));
        totalNodes += searchNodes;
        totalUs += us;
    }
    std::printf("bench: nodes %llu ms %lld nps %lld\n", static_cast<unsigned long long>(totalNodes),
                totalUs / 1000, nodesPerSecond(totalNodes, totalUs));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (std::strcmp(argv[1], "perft") == 0) return runPerft(argc, argv);
    if (std::strcmp(argv[1], "think") == 0) return runThink(argc, argv);
    if (std::strcmp(argv[1], "bench") == 0) return runBench(argc, argv);
    return usage();
}

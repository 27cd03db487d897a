// The headless engine program: move-tree counts, thinks, the benchmark and matches,
// printed in fixed formats for other programs to read.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>
#include <string>

#include "ai/fast_search.h"
#include "ai/search_record.h"
#include "ai/think.h"
#include "ai/transposition_table.h"
#include "engine/board.h"
#include "engine/game_state.h"
#include "engine/move_text.h"
#include "engine/moves.h"
#include "engine/perft.h"
#include "savegame/file_reader.h"
#include "savegame/shown_name.h"
#include "tools/bench_agreement.h"
#include "tools/bench_positions.h"
#include "tools/command_line.h"
#include "tools/match.h"
#include "tools/self_play.h"

namespace {

using namespace tulka;

constexpr char kUsage[] =
    "usage: tulka-engine perft DEPTH [FILE]\n"
    "       tulka-engine think LEVEL|--time MS [--variant 0|1] [--fast] [--threads N]\n"
    "                          [--hash MB] [--iterations] [FILE]\n"
    "       tulka-engine bench [--fast]\n"
    "       tulka-engine selfplay DIR [--count N] [--seed N] [--level LEVEL]\n"
    "                              [--level-spread N] [--random-plies N]\n"
    "       tulka-engine match LEVEL [PLAYER-OPTIONS] LEVEL [PLAYER-OPTIONS] --openings FILE\n"
    "                          [--games N] [--parallel P] [--list]\n"
    "       tulka-engine openings COUNT [--seed N] [--plies MIN MAX]\n"
    "       tulka-engine --help\n";

// Returns the exit status of a command line that makes no sense, after the usage on stderr.
int usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

// Sets up the start position and replays the saved game in the file onto it.
bool setUpPosition(const char* path) {
    newGame();
    if (path == nullptr) return true;
    const char* reason = nullptr;
    const int fd = openSavedGame(path, reason);
    if (fd < 0 || !replayOpenSavedGame(fd, reason)) {
        std::fprintf(stderr, "tulka-engine: %s: %s\n", shownName(path).c_str(), reason);
        return false;
    }
    return true;
}

int runPerft(int argc, char** argv) {
    int depth = 0;
    if (argc < 3 || argc > 4 || !parseNumber(argv[2], 1, kMaxCommandDepth, depth)) return usage();
    if (!setUpPosition(argc == 4 ? argv[3] : nullptr)) return 1;
    for (int d = 1; d <= depth; ++d)
        std::printf("depth %d nodes %llu\n", d, static_cast<unsigned long long>(perft(d)));
    return 0;
}

// Returns the move as a saved game writes its fields, without padding.
std::string moveText(Square from, Square to) { return moveWord(tulka::moveText({from, to})); }

// Returns the microseconds taken by a think at the level, or for the time per move where
// one is given, with its nodes in searchRecord.searchNodes.
long long timedThink(int level, int variant = 0, int moveMillis = 0) {
    searchRecord.searchNodes = 0;
    const auto start = std::chrono::steady_clock::now();
    if (moveMillis > 0)
        think({.variant = static_cast<std::uint8_t>(variant),
               .moveTime = std::chrono::milliseconds(moveMillis)});
    else
        think(static_cast<std::uint8_t>(level), static_cast<std::uint8_t>(variant));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    return std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count();
}

// Returns the score in O's view, as the analysis line shows every score.
Score forO(Score score) { return game.sideToMove == kX ? static_cast<Score>(-score) : score; }

// Returns the score of the last think in O's view, as the analysis line shows it.
Score thinkScoreForO() { return forO(searchRecord.thinkScore); }

long long nodesPerSecond(std::uint64_t nodes, long long us) {
    return us > 0 ? static_cast<long long>(nodes * 1000000 / us) : 0LL;
}

int runThink(int argc, char** argv) {
    int level = 0;
    int variant = 0;
    int threads = 0;
    int megabytes = kDefaultHashMegabytes;
    int moveMillis = 0;
    bool iterations = false;
    const char* path = nullptr;
    int first = 3;
    if (argc >= 4 && std::strcmp(argv[2], "--time") == 0) {
        if (!parseNumber(argv[3], 1, kMaxMoveMillis, moveMillis)) return usage();
        first = 4;
    } else if (argc < 3 || !parseNumber(argv[2], 1, kMaxCommandDepth, level)) {
        return usage();
    }
    for (int i = first; i < argc; ++i) {
        if (std::strcmp(argv[i], "--variant") == 0) {
            if (++i == argc || !parseNumber(argv[i], 0, 1, variant)) return usage();
        } else if (std::strcmp(argv[i], "--threads") == 0) {
            if (++i == argc || !parseNumber(argv[i], 1, 64, threads)) return usage();
        } else if (std::strcmp(argv[i], "--hash") == 0) {
            if (++i == argc || !parseNumber(argv[i], 1, 65536, megabytes)) return usage();
        } else if (std::strcmp(argv[i], "--fast") == 0) {
            thinkState.search = SearchKind::playing;
        } else if (std::strcmp(argv[i], "--iterations") == 0) {
            iterations = true;
        } else if (path == nullptr) {
            path = argv[i];
        } else {
            return usage();
        }
    }
    if (!setUpPosition(path)) return 1;
    if (threads != 0) setSearchThreads(threads);
    if (thinkState.search == SearchKind::playing) {
        try {
            reserveTranspositionTable(megabytes);
        } catch (const std::bad_alloc&) {
            std::fprintf(stderr, "tulka-engine: cannot allocate %d MiB for the table\n", megabytes);
            return 1;
        }
    }
    const long long us = timedThink(level, variant, moveMillis);
    for (int k = 0; iterations && k < thinkState.iterationCount; ++k) {
        const IterationResult& it = thinkState.iterations[k];
        std::printf("iteration %d move %s score %04X nodes %llu ms %llu\n", k + 1,
                    moveText(it.from, it.to).c_str(), forO(it.score),
                    static_cast<unsigned long long>(it.nodes),
                    static_cast<unsigned long long>(it.micros / 1000));
    }
    std::printf("move %s score %04X nodes %llu ms %lld nps %lld",
                moveText(game.currentFrom, game.currentTo).c_str(), thinkScoreForO(),
                static_cast<unsigned long long>(searchRecord.searchNodes), us / 1000,
                nodesPerSecond(searchRecord.searchNodes, us));
    if (moveMillis > 0) std::printf(" depth %d", thinkState.iterationCount);  // the deepest completed
    std::printf("\n");
    return 0;
}

// Returns the nodes of the game's search on one thread over the bench positions at levels 7
// to 9, each from an empty table. Its move-ordering tables carry over from think to think, so
// the total repeats only when no think on more threads ran before it in the process.
std::uint64_t oneThreadFastNodes() {
    thinkState.search = SearchKind::playing;
    setSearchThreads(1);
    std::uint64_t nodes = 0;
    for (const BenchPosition& position : kBenchPositions) {
        for (int level = 7; level <= 9; ++level) {
            setUpBenchPosition(position);
            clearTable();
            timedThink(level);
            nodes += searchRecord.searchNodes;
        }
    }
    return nodes;
}

// Prints one line per bench position and level: the reference search (up to level 8) and
// the game's search with 1, 2 and 4 threads, each from an empty table, and whether they agree;
// then the game's search's node total on one thread, which is the same on every run.
int runFastBench() {
    constexpr int kThreadCounts[] = {1, 2, 4};
    bool agree = true;
    const std::uint64_t oneThreadNodes = oneThreadFastNodes();
    for (const BenchPosition& position : kBenchPositions) {
        for (int level = 7; level <= 9; ++level) {
            setUpBenchPosition(position);
            std::printf("%-8s level %d", position.name, level);
            BenchResult results[1 + std::size(kThreadCounts)];
            std::size_t count = 0;
            if (level <= 8) {
                thinkState.search = SearchKind::reference;
                const long long us = timedThink(level);
                results[count++] = {game.currentFrom, game.currentTo, searchRecord.thinkScore};
                std::printf(" move %s score %04X | reference nodes %llu ms %lld",
                            moveText(game.currentFrom, game.currentTo).c_str(), thinkScoreForO(),
                            static_cast<unsigned long long>(searchRecord.searchNodes), us / 1000);
            }
            thinkState.search = SearchKind::playing;
            for (int threads : kThreadCounts) {
                setUpBenchPosition(position);
                setSearchThreads(threads);
                clearTable();
                const long long us = timedThink(level);
                if (level > 8 && threads == 1)
                    std::printf(" move %s score %04X", moveText(game.currentFrom, game.currentTo).c_str(),
                                thinkScoreForO());
                results[count++] = {game.currentFrom, game.currentTo, searchRecord.thinkScore};
                std::printf(" | threads %d nodes %llu ms %lld", threads,
                            static_cast<unsigned long long>(searchRecord.searchNodes), us / 1000);
            }
            agree = benchLineAgrees(std::span(results, count)) && agree;
            std::printf("\n");
            std::fflush(stdout);
        }
    }
    std::printf("bench --fast: threads 1 nodes %llu\n", static_cast<unsigned long long>(oneThreadNodes));
    std::printf("bench --fast: %s\n", agree ? "same moves and scores" : "MOVES OR SCORES DIFFER");
    return agree ? 0 : 1;
}

int runBench(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[2], "--fast") == 0) return runFastBench();
    if (argc != 2) return usage();
    std::uint64_t totalNodes = 0;
    long long totalUs = 0;
    for (const BenchPosition& position : kBenchPositions) {
        setUpBenchPosition(position);
        const int pieces = game.pieceCount[kO] + game.pieceCount[kX];
        const long long us = timedThink(position.level);
        std::printf("%-8s pieces %d level %d move %s score %04X nodes %llu ms %lld nps %lld\n", position.name,
                    pieces, position.level, moveText(game.currentFrom, game.currentTo).c_str(),
                    thinkScoreForO(), static_cast<unsigned long long>(searchRecord.searchNodes), us / 1000,
                    nodesPerSecond(searchRecord.searchNodes, us));
        totalNodes += searchRecord.searchNodes;
        totalUs += us;
    }
    std::printf("bench: nodes %llu ms %lld nps %lld\n", static_cast<unsigned long long>(totalNodes),
                totalUs / 1000, nodesPerSecond(totalNodes, totalUs));
    return 0;
}

// Writes the middle-game set of self-play games into DIR.
int runSelfPlay(int argc, char** argv) {
    SelfPlayOptions options;
    int seed = static_cast<int>(options.seed);
    for (int i = 2; i < argc; ++i) {
        const auto option = [&](const char* name, int low, int high, int& value) {
            return std::strcmp(argv[i], name) == 0 && i + 1 < argc &&
                   parseNumber(argv[++i], low, high, value);
        };
        if (option("--count", 1, 99, options.count) || option("--seed", 0, 1 << 30, seed) ||
            option("--level", 1, kMaxCommandDepth, options.level) ||
            option("--level-spread", 0, kMaxCommandDepth - 1, options.levelSpread) ||
            option("--random-plies", 0, kMaxGameMoves, options.randomPlies))
            continue;
        if (argv[i][0] == '-' || options.directory != nullptr) return usage();
        options.directory = argv[i];
    }
    if (options.directory == nullptr || options.level + options.levelSpread > kMaxCommandDepth)
        return usage();
    options.seed = static_cast<std::uint32_t>(seed);
    try {
        return writeMiddleGames(options);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "tulka-engine: cannot allocate %d MiB for the table\n", kDefaultHashMegabytes);
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    thinkState.search = SearchKind::reference;
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (std::strcmp(argv[1], "perft") == 0) return runPerft(argc, argv);
    if (std::strcmp(argv[1], "think") == 0) return runThink(argc, argv);
    if (std::strcmp(argv[1], "bench") == 0) return runBench(argc, argv);
    if (std::strcmp(argv[1], "selfplay") == 0) return runSelfPlay(argc, argv);
    if (std::strcmp(argv[1], "match") == 0) return runMatchCommand(argc, argv);
    if (std::strcmp(argv[1], "openings") == 0) return runOpeningsCommand(argc, argv);
    return usage();
}

// The engine program's match and openings commands: their command lines and the
// lines they print, in fixed formats for other programs.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "engine/game_state.h"
#include "tools/command_line.h"
#include "tools/match.h"

namespace tulka {

namespace {

// Shared by both commands, so a mistake in either one shows the usage of both.
constexpr char kMatchUsage[] =
    "usage: tulka-engine match LEVEL [PLAYER-OPTIONS] LEVEL [PLAYER-OPTIONS] --openings FILE\n"
    "                          [--games N] [--parallel P] [--list]\n"
    "       PLAYER-OPTIONS, for the level before them: [--variant 0|1] [--threads N] [--fast|--reference]\n"
    "                          [--time MS]\n"
    "       tulka-engine openings COUNT [--seed N] [--plies MIN MAX]\n";

int matchUsage() {
    std::fputs(kMatchUsage, stderr);
    // Status 2 marks a wrong command line; the commands return 1 when the line is well formed but
    // the work fails.
    return 2;
}

// Returns the player's settings as the match's first lines show them.
void printPlayer(char name, const PlayerSettings& player) {
    std::printf("player %c level %d variant %d %s threads %d", name, player.level, player.variant,
                player.search == SearchKind::playing ? "fast" : "reference", player.threads);
    if (player.moveMillis > 0) std::printf(" time %d", player.moveMillis);  // the level then only names it
    std::printf("\n");
}

// Prints the median and the longest of the player's thinks, in seconds.
void printTimes(char name, const std::vector<GameRecord>& records, int player) {
    std::vector<std::uint32_t> micros;
    // Pools the player's thinks from all the games, so the median is over moves and not over
    // games.
    for (const GameRecord& record : records)
        micros.insert(micros.end(), record.micros[player].begin(), record.micros[player].end());
    std::sort(micros.begin(), micros.end());
    // For an even count this is the upper of the two middle values: thinks of 1000, 2000, 3000 and
    // 4000 microseconds give index 2, printed as 0.0030. With no thinks both figures are 0, as
    // there is no element to read.
    const double median = micros.empty() ? 0 : micros[micros.size() / 2] / 1e6;
    const double worst = micros.empty() ? 0 : micros.back() / 1e6;
    std::printf("time %c moves %zu median %.4f worst %.4f\n", name, micros.size(), median, worst);
}

// Prints one game: its opening, the colour A played, the pieces at the end and the result.
void printGame(const std::vector<Opening>& openings, const GameRecord& record) {
    const int result = firstPlayerResult(record);
    // Indexes count from 0 and the printed numbers from 1: index 5 is game 6 of opening 3, with A
    // playing X. The unfinished flag is tested before the result, because firstPlayerResult
    // returns 0 for such a game and it would otherwise read as a draw. The opening comes last,
    // after a bar, since its length varies.
    std::printf("game %d opening %d A %c pieces O %d X %d moves %d %s | %s\n", record.index + 1,
                record.index / 2 + 1, firstPlaysO(record.index) ? 'O' : 'X', record.pieces[kO],
                record.pieces[kX], record.moves,
                record.unfinished ? "unfinished"
                : result > 0      ? "A wins"
                : result < 0      ? "B wins"
                                  : "draw",
                openingLine(openings[static_cast<std::size_t>(record.index / 2)]).c_str());
}

void printResult(const std::vector<GameRecord>& records) {
    const MatchCounts counts = countResults(records);
    const EloEstimate elo = eloEstimate(counts);
    // Unfinished games are already among the draws, so this number is a part of that count and not
    // an addition to it.
    const auto unfinished =
        std::count_if(records.begin(), records.end(), [](auto& r) { return r.unfinished; });
    std::printf(
        "result games %zu wins %d draws %d losses %d score %.3f elo %+.1f low %+.1f high %+.1f"
        " unfinished %td\n",
        records.size(), counts.wins, counts.draws, counts.losses, scoreShare(counts), elo.difference, elo.low,
        elo.high, unfinished);
}

// Returns whether the word at argv[i] is a player's option, read into player (i moves
// past its value); sets bad when its value is wrong.
bool readPlayerOption(int argc, char** argv, int& i, PlayerSettings& player, bool& bad) {
    // Returning false leaves i and bad untouched, so the caller can try the word as an option of
    // the whole match. A known option with a wrong value returns true with bad set.
    const char* word = argv[i];
    if (std::strcmp(word, "--fast") == 0) {
        player.search = SearchKind::playing;
    } else if (std::strcmp(word, "--reference") == 0) {
        player.search = SearchKind::reference;
    } else if (std::strcmp(word, "--variant") == 0) {
        // The end of the arguments is tested before the value is parsed, because argv[argc] is
        // null and parseNumber would read through it. The other options with values keep the same
        // order.
        bad = ++i == argc || !parseNumber(argv[i], 0, 1, player.variant);
    } else if (std::strcmp(word, "--threads") == 0) {
        bad = ++i == argc || !parseNumber(argv[i], 1, 64, player.threads);
    } else if (std::strcmp(word, "--time") == 0) {
        // Leaving the option out is the only way to keep 0, which means no time limit, since the
        // smallest value taken is 1.
        bad = ++i == argc || !parseNumber(argv[i], 1, kMaxMoveMillis, player.moveMillis);
    } else {
        return false;
    }
    return true;
}

}  // namespace

int runMatchCommand(int argc, char** argv) {
    PlayerSettings players[2];
    // Counts the levels read so far. The options that follow a level go to players[named - 1], so
    // in "2 --threads 2 1" the threads belong to A and the final 1 is B's level.
    int named = 0;
    // 0 stands for --games not given; the option itself takes no number below 1.
    int games = 0;
    int parallel = 1;
    bool list = false;
    const char* path = nullptr;
    // The words at 0 and 1 are the program and the command.
    for (int i = 2; i < argc; ++i) {
        bool bad = false;
        // Before the first level there is no player to set, so a player's option there falls
        // through to the usage error.
        if (named > 0 && readPlayerOption(argc, argv, i, players[named - 1], bad)) {
            if (bad) return matchUsage();
        } else if (std::strcmp(argv[i], "--openings") == 0) {
            if (++i == argc) return matchUsage();
            path = argv[i];
        } else if (std::strcmp(argv[i], "--games") == 0) {
            if (++i == argc || !parseNumber(argv[i], 1, 1000000, games)) return matchUsage();
        } else if (std::strcmp(argv[i], "--parallel") == 0) {
            if (++i == argc || !parseNumber(argv[i], 1, 256, parallel)) return matchUsage();
        } else if (std::strcmp(argv[i], "--list") == 0) {
            list = true;
        } else if (named < 2 && parseNumber(argv[i], 1, kMaxCommandDepth, players[named].level)) {
            // A third number is refused, as named is then 2 and no branch takes it. A word that
            // fails to parse leaves the level unchanged.
            ++named;
        } else {
            return matchUsage();
        }
    }
    if (named < 2 || path == nullptr) return matchUsage();
    std::vector<Opening> openings;
    std::string error;
    if (!readOpenings(path, openings, error)) {
        std::fprintf(stderr, "tulka-engine: %s: %s\n", path, error.c_str());
        return 1;
    }
    // Each opening is played twice with the colours swapped, so three openings give at most six
    // games.
    const int most = 2 * static_cast<int>(openings.size());
    if (games == 0) games = most;
    // A game takes its opening at index / 2, so a larger count would reach past the end of the
    // openings.
    if (games > most) {
        std::fprintf(stderr, "tulka-engine: %s: %zu openings give at most %d games\n", path, openings.size(),
                     most);
        return 1;
    }
    // Printed only after all the checks, so a match that is refused leaves standard output empty.
    printPlayer('A', players[0]);
    printPlayer('B', players[1]);
    std::vector<GameRecord> records;
    // A failed match returns here with no result line, though the player lines have been printed.
    if (!playGames(openings, games, parallel, players, records)) return 1;
    if (list)
        for (const GameRecord& record : records) printGame(openings, record);
    printResult(records);
    printTimes('A', records, 0);
    printTimes('B', records, 1);
    return 0;
}

int runOpeningsCommand(int argc, char** argv) {
    int count = 0;
    int seed = 1;
    int minPlies = 2;
    int maxPlies = 4;
    // The count is required and comes first; the options may follow in either order.
    if (argc < 3 || !parseNumber(argv[2], 1, 100000, count)) return matchUsage();
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seed") == 0) {
            // The upper bound is the largest 32-bit int, the type the seed is read into.
            if (++i == argc || !parseNumber(argv[i], 0, 2147483647, seed)) return matchUsage();
        } else if (std::strcmp(argv[i], "--plies") == 0) {
            // Both values must be present before either is parsed. The minimum is read first
            // because it is the lower bound for the maximum: "--plies 3 3" is taken, "--plies 4 2"
            // is refused.
            if (i + 2 >= argc || !parseNumber(argv[i + 1], 1, kMatchMoveLimit, minPlies) ||
                !parseNumber(argv[i + 2], minPlies, kMatchMoveLimit, maxPlies))
                return matchUsage();
            // Passes both values; the loop's own step then moves on to the next word.
            i += 2;
        } else {
            return matchUsage();
        }
    }
    const std::vector<Opening> openings =
        randomOpenings(count, static_cast<std::uint64_t>(seed), minPlies, maxPlies);
    // The leading # makes this line a comment for readOpenings, so the output can be saved and
    // given to match as it is.
    std::printf("# %zu openings of %d to %d random plies, seed %d\n", openings.size(), minPlies, maxPlies,
                seed);
    for (const Opening& opening : openings) std::printf("%s\n", openingLine(opening).c_str());
    // Getting fewer openings than asked for is a failure, but those found have been printed by
    // then, and the first line gives their real number.
    return openings.size() == static_cast<std::size_t>(count) ? 0 : 1;
}

}  // namespace tulka

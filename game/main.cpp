// The game program: reads its command line, takes the terminal, plays until Esc
// and gives the terminal back, keeping a game that ended unsaved.
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "ai/transposition_table.h"
#include "console/terminal.h"
#include "display/colour_setting.h"
#include "display/version.h"
#include "engine/game_state.h"
#include "game/game.h"
#include "game/partner_game.h"
#include "game/settings.h"
#include "game/usage.h"
#include "savegame/kept_game.h"
#include "savegame/shown_name.h"

namespace {

// Returns the exit status of a command line that makes no sense.
int badArgument(const char* argument) {
    std::fprintf(stderr, "tulka: unexpected argument '%s' (try tulka --help)\n",
                 tulka::shownName(argument).c_str());
    return 2;
}

// Returns whether the exit line could say the game is safe: nothing to keep, or
// kept; writes the line below the board, where the game was kept or why it was not.
bool reportKeptGame() {
    const char* path = nullptr;
    const char* reason = nullptr;
    const tulka::KeepResult result = tulka::keepUnsavedGame(path, reason);
    switch (result) {
    case tulka::KeepResult::kNothingToKeep: break;
    case tulka::KeepResult::kKept:
        std::puts("The game is kept: tulka --resume goes on with it.");  // one row, whatever the path
        break;
    case tulka::KeepResult::kFailed:
        std::fprintf(stderr, "tulka: the game could not be kept in %s: %s\n",
                     path ? tulka::shownName(path).c_str() : "the state folder", reason);
        break;
    }
    std::fflush(stdout);
    return result != tulka::KeepResult::kFailed;
}

// Prints the kept games, newest first; returns the exit status.
int printKeptGames() {
    tulka::KeptGameList list;
    const char* reason = nullptr;
    if (!tulka::listKeptGames(list, reason)) {
        std::fprintf(stderr, "tulka: cannot read the kept games: %s\n", reason);
        return 1;
    }
    if (list.count == 0) std::puts("no game is kept");
    for (int i = 0; i < list.count; ++i) std::puts(tulka::shownName(list.paths[i]).c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        tulka::printUsage(stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("tulka %s\n", tulka::kVersion);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--kept") == 0) return printKeptGames();
    const char* savedGame = nullptr;
    bool resume = false;
    const char* hostAddress = nullptr;
    const char* joinAddress = nullptr;
    const char* joinCode = nullptr;
    tulka::Side partnerSide = tulka::kX;
    bool sideGiven = false;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        const bool shared = hostAddress != nullptr || joinAddress != nullptr;
        if (std::strcmp(argument, "--resume") == 0 && !resume && savedGame == nullptr)
            resume = true;
        else if (std::strcmp(argument, "--host") == 0 && !shared && i + 1 < argc)
            hostAddress = argv[++i];
        else if (std::strcmp(argument, "--join") == 0 && !shared && i + 2 < argc) {
            joinAddress = argv[++i];
            joinCode = argv[++i];
        } else if (std::strcmp(argument, "--side") == 0 && !sideGiven && i + 1 < argc &&
                   (std::strcmp(argv[i + 1], "x") == 0 || std::strcmp(argv[i + 1], "o") == 0)) {
            sideGiven = true;
            partnerSide = argv[++i][0] == 'x' ? tulka::kO : tulka::kX;  // the host's side given
        } else if (std::strcmp(argument, "--no-bell") == 0)
            tulka::settings.bellAfterMoves = 0;
        else if (std::strcmp(argument, "--terminal-colours") == 0)
            tulka::setTerminalColours(true);
        else if (argument[0] != '-' && argument[0] != '\0' && savedGame == nullptr)
            savedGame = argument;  // after --resume: the kept game to go on with
        else
            return badArgument(argument);
    }
    if (sideGiven && hostAddress == nullptr) return badArgument("--side");
    tulka::removeStaleTemporaries();
    if (resume && savedGame == nullptr) {
        tulka::KeptGameList list;
        const char* reason = nullptr;
        if (!tulka::listKeptGames(list, reason)) {
            std::fprintf(stderr, "tulka: no kept game to resume: %s\n", reason);
            return 1;
        }
        if (list.count == 0) {
            std::fprintf(stderr, "tulka: no game is kept\n");
            return 1;
        }
        static char newest[PATH_MAX];
        std::snprintf(newest, sizeof newest, "%s", list.paths[0]);
        savedGame = newest;
    }
    // A save past the file size limit then fails with EFBIG, reported as any
    // failed save, instead of ending the game.
    std::signal(SIGXFSZ, SIG_IGN);
    // The computer's table is taken before the terminal, so that a system short of
    // memory gets a message rather than a game that aborts at the first think.
    try {
        tulka::reserveTranspositionTable(tulka::kDefaultHashMegabytes);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "tulka: cannot allocate %d MiB for the table\n", tulka::kDefaultHashMegabytes);
        return 1;
    }
    // The link is set up before the terminal, so that a port in use or a code
    // mistyped is told on the command line.
    const char* problem = nullptr;
    if (hostAddress != nullptr) problem = tulka::hostSharedGame(hostAddress, partnerSide);
    if (joinAddress != nullptr) problem = tulka::joinSharedGame(joinAddress, joinCode);
    if (problem != nullptr) {
        std::fprintf(stderr, "tulka: %s\n", tulka::shownName(problem).c_str());
        return 1;
    }
    if (const char* problem = tulka::openTerminal()) {
        std::fprintf(stderr, "tulka: %s\n", problem);
        return 1;
    }
    tulka::runGame(savedGame, resume);
    tulka::holdEndSignals(true);  // until the game is written; those that came meanwhile end the program then
    tulka::closeTerminal();
    if (const char* ending = tulka::sharedGameEnding()) std::printf("The shared game ended: %s.\n", ending);
    const bool safe = reportKeptGame();
    if (const int signal = tulka::endingSignal(); signal != 0) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        tulka::holdEndSignals(false);
        std::_Exit(128 + signal);
    }
    tulka::holdEndSignals(false);
    return safe && !tulka::sharedGameFailed() ? 0 : 1;
}

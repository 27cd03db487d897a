#include "tools/self_play.h"

#include <cstdio>
#include <random>
#include <vector>

#include "ai/fast_search.h"
#include "ai/think.h"
#include "ai/transposition_table.h"
#include "engine/board.h"
#include "engine/game_state.h"
#include "engine/move_generation.h"
#include "engine/moves.h"
#include "savegame/game_writer.h"

namespace tulka {

namespace {

// A game may miss its target this many times per game of the set before the set is given up.
constexpr int kAttemptsPerGame = 50;

constexpr int kFirstTarget = 20;
constexpr int kLastTarget = 50;
constexpr int kOvershoot = 2;      // pieces past the target a game may stop at
constexpr int kFewestOfASide = 5;  // pieces each side holds in a middle game

// Returns the number of pieces on the board.
int piecesOnBoard() { return game.pieceCount[kO] + game.pieceCount[kX]; }

// Leaves a legal move of the side to move, chosen uniformly by the generator, in currentFrom/currentTo.
void chooseRandomMove(std::mt19937& random) {
    std::vector<Move> moves;
    forEachMove(game.sideToMove, [&](Square from, Square to) {
        moves.push_back({from, to});
        return false;
    });
    const Move move = moves[random() % moves.size()];
    game.currentFrom = move.from;
    game.currentTo = move.to;
}

// Returns whether the game from the start, opened at random and then played by the
// computer, came to a middle game of the target's size, which is then the position.
bool playToTarget(const SelfPlayOptions& options, int target, const std::uint8_t variants[2],
                  std::mt19937& random) {
    game = GameState{};
    newGame();
    clearTable();
    for (int ply = 0;; ++ply) {
        if (gameFinished()) return false;
        if (mustPass()) {
            game.currentFrom = kNoSquare;
            game.currentTo = kPassSquare;
        } else if (ply < options.randomPlies) {
            chooseRandomMove(random);
        } else {
            // A level drawn for each move keeps the computer out of the cycles of jumps
            // that one level, playing the same position the same way, falls into.
            const int level = options.level + static_cast<int>(random() % (options.levelSpread + 1));
            think(static_cast<std::uint8_t>(level), variants[game.sideToMove]);
        }
        playNewMove();
        const int pieces = piecesOnBoard();
        if (pieces > target + kOvershoot) return false;
        if (pieces >= target && game.pieceCount[kO] >= kFewestOfASide &&
            game.pieceCount[kX] >= kFewestOfASide)
            return true;
    }
}

}  // namespace

int middleGameTarget(int index, int count) {
    return count > 1 ? kFirstTarget + index * (kLastTarget - kFirstTarget) / (count - 1) : kFirstTarget;
}

int writeMiddleGames(const SelfPlayOptions& options) {
    thinkState.search = SearchKind::playing;
    setSearchThreads(1);  // the same games on every run
    reserveTranspositionTable(kDefaultHashMegabytes);
    std::mt19937 random(options.seed);
    int attempts = 0;
    for (int made = 0; made < options.count;) {
        if (++attempts > kAttemptsPerGame * options.count) {
            std::fprintf(stderr, "tulka-engine: selfplay: the games keep missing their piece counts\n");
            return 1;
        }
        const int target = middleGameTarget(made, options.count);
        const std::uint8_t variants[2] = {static_cast<std::uint8_t>(random() % 2),
                                          static_cast<std::uint8_t>(random() % 2)};
        if (!playToTarget(options, target, variants, random)) continue;
        ++made;
        char name[4096];
        char comment[128];
        const char side = game.sideToMove == kO ? 'O' : 'X';
        if (std::snprintf(name, sizeof name, "%s/%02d.sav", options.directory, made) >= int(sizeof name)) {
            std::fprintf(stderr, "tulka-engine: selfplay: the directory's name is too long\n");
            return 1;
        }
        std::snprintf(comment, sizeof comment,
                      "self-play: levels %d to %d, variants %d/%d, %d pieces, %c to move", options.level,
                      options.level + options.levelSpread, variants[kO], variants[kX], piecesOnBoard(), side);
        const char* reason = nullptr;
        if (!saveGameFile(name, comment, reason)) {
            std::fprintf(stderr, "tulka-engine: selfplay: cannot write %s: %s\n", name, reason);
            return 1;
        }
        std::printf("%s: %d moves, pieces O %d X %d, %c to move\n", name, game.moveNumber,
                    game.pieceCount[kO], game.pieceCount[kX], side);
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace tulka

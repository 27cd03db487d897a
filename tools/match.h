// Matches between two computer players: games from a file of openings, each opening
// played twice with the colours swapped, in parallel processes, scored for the first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ai/think.h"
#include "engine/game_state.h"
#include "tools/match_score.h"
#include "tools/openings.h"

namespace tulka {

// How one player of a match searches.
struct PlayerSettings {
    int level = 1;  // plies, 1 to 9
    int variant = 0;
    SearchKind search = SearchKind::playing;
    int threads = 1;
    int moveMillis = 0;  // a time per move instead of the level, 0 for none
};

// The computer gives up its sides at this move in the game, so a match game that has not
// ended by then is counted as a draw.
inline constexpr int kMatchMoveLimit = 200;

// One game of a match, for the match's first player (A) and second (B).
struct GameRecord {
    int index = 0;           // from 0: opening index / 2, and A plays O in the even games
    int pieces[2] = {0, 0};  // O's and X's at the end
    int moves = 0;
    bool unfinished = false;               // stopped at the move limit, a draw
    std::vector<std::uint32_t> micros[2];  // each move's think of A and of B
};

// Returns whether the first player plays O in the game of that index.
constexpr bool firstPlaysO(int index) { return index % 2 == 0; }

// Returns the game's result for the first player: 1 a win, 0 a draw, -1 a loss.
int firstPlayerResult(const GameRecord& record);

// Returns the move the player chooses for the side to move in the position at hand.
Move chooseMove(const PlayerSettings& player);

// Returns whether the game of that index was played out from its opening (opening
// index / 2), into record: A in this process and B in one of its own, each with its
// own tables, as two programs would play.
bool playGame(const std::vector<Opening>& openings, int index, const PlayerSettings players[2],
              GameRecord& record);

// Returns the counts of the first player's wins, draws and losses.
MatchCounts countResults(const std::vector<GameRecord>& records);

// Returns whether games 0 to count - 1 were all played, each in a process of its own, up to
// parallel at a time, with their records in game order; shows progress on stderr.
bool playGames(const std::vector<Opening>& openings, int count, int parallel, const PlayerSettings players[2],
               std::vector<GameRecord>& records);

// The engine program's commands: a match, and a file of random openings.
int runMatchCommand(int argc, char** argv);
int runOpeningsCommand(int argc, char** argv);

}  // namespace tulka

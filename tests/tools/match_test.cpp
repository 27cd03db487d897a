// The match tool: games from fixed openings repeat exactly, whatever the processes and
// threads; results follow the colours; the openings file is read strictly.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/game_state.h"
#include "engine/moves.h"
#include "support/engine_program.h"
#include "tools/openings.h"

namespace tulka::testing {
namespace {

// Returns the line of the output that starts with the word, or an empty one.
std::string lineStarting(const std::string& output, const std::string& word) {
    std::istringstream in(output);
    // The blank after the word keeps a longer word with the same start from matching.
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(word + " ")) return line;
    // With an empty line, the callers' starts_with checks fail instead of reading past a missing
    // line.
    return {};
}

// Returns the lines of the games, with "A wins" and "B wins" swapped when swap is set.
std::vector<std::string> gameLines(const std::string& output, bool swap = false) {
    std::istringstream in(output);
    std::vector<std::string> games;
    // Only lines that start with "game " are kept, so the player, result and time lines never take
    // part in a comparison of games.
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with("game ")) continue;
        for (const char* winner : {"A wins", "B wins"}) {
            // at is the index of the winner's letter, so changing that one character swaps the
            // name. The break matters: without it, a line just turned from "A wins" to "B wins"
            // would match the second name and be turned back. Draws and unfinished games match
            // neither name and stay as they are.
            if (const auto at = line.find(winner); swap && at != std::string::npos) {
                line[at] = winner[0] == 'A' ? 'B' : 'A';
                break;
            }
        }
        // Drops the opening's moves after " | " and leaves the numbers, A's colour, the pieces,
        // the moves and the result. A line without the bar is kept whole, as find then gives npos.
        games.push_back(line.substr(0, line.find(" | ")));
    }
    return games;
}

// Starts with a blank because it is appended straight to the command. Without --list the match
// prints no game lines, and gameLines would return nothing.
const std::string kOpenings = " --openings " + fixture("openings.txt") + " --list";

TEST(Match, ATinyMatchRepeatsGameForGameOnAnyProcessesAndThreads) {
    const EngineRun first = runEngine("match 2 1" + kOpenings);
    ASSERT_EQ(first.status, 0) << first.output;
    const std::vector<std::string> games = gameLines(first.output);
    // Without --games each opening is played twice, so three openings in the fixture make six
    // games.
    ASSERT_EQ(games.size(), 6u) << first.output;
    EXPECT_TRUE(lineStarting(first.output, "result").starts_with("result games 6 ")) << first.output;
    EXPECT_TRUE(lineStarting(first.output, "time").starts_with("time A moves ")) << first.output;
    // The options go between the two levels, so --threads and --reference apply to A, at level 2,
    // while --parallel applies to the whole match. None of them may change a move.
    for (const char* options : {"", " --parallel 4", " --threads 2 --parallel 2", " --reference"}) {
        SCOPED_TRACE(options);
        const EngineRun again = runEngine(std::string("match 2") + options + " 1" + kOpenings);
        ASSERT_EQ(again.status, 0);
        // Only the games and the result are compared: the time line holds measured times, and the
        // player lines show the very options that differ here.
        EXPECT_EQ(gameLines(again.output), games);
        EXPECT_EQ(lineStarting(again.output, "result"), lineStarting(first.output, "result"));
    }
}

TEST(Match, SwappingThePlayersSwapsTheWinsAndTheColours) {
    const EngineRun forward = runEngine("match 2 1" + kOpenings);
    const EngineRun swapped = runEngine("match 1 2" + kOpenings);
    ASSERT_EQ(forward.status, 0);
    ASSERT_EQ(swapped.status, 0);
    // Level 2 is A in the forward match and B in the swapped one, so the winners' names are
    // exchanged first.
    std::vector<std::string> expected = gameLines(forward.output, true);
    // Game 2k + 1 of one match is game 2k + 2 of the other: the same colours for each level.
    for (std::size_t k = 0; k + 1 < expected.size(); k += 2) {
        // For k = 0, forward game 1 has level 2 as A playing O. In the swapped match level 2 is B,
        // which plays O in game 2, so the two lines trade places.
        std::swap(expected[k], expected[k + 1]);
        for (std::size_t g : {k, k + 1}) {
            std::string& line = expected[g];
            // The game's number starts at column 5, just after "game ", and ends at the next
            // blank. It is rewritten because the line has moved to a new place.
            line.replace(5, line.find(' ', 5) - 5, std::to_string(g + 1));
            // The first " A " is the one before A's colour; a winner's "A wins" comes later in the
            // line. The piece counts need no change, since they are given by colour and not by
            // player.
            const auto colour = line.find(" A ") + 3;
            line[colour] = line[colour] == 'O' ? 'X' : 'O';
        }
    }
    EXPECT_EQ(gameLines(swapped.output), expected);
}

TEST(Match, OpeningsThatCannotBePlayedFailTheMatchBeforeAnyGame) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"B2 Z9\n", "line 1: not a move: Z9"},
        {"B2\nB2 B2\n", "line 2: a move that is not legal there"},
        {"E5\n", "line 1: a move that is not legal there"},
        {"A1-A4\n", "line 1: a move that is not legal there"},  // three cells away
        {"B2 --\n", "line 1: a move that is not legal there"},  // a pass with moves at hand
        {"A9\n", "line 1: not a move: A9"},                     // no such cell
        {"# nothing but a comment\n\n", "holds no opening"},
    };
    const std::string path = ::testing::TempDir() + "match_openings.txt";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The temporary stream is closed at the end of this statement, so the text is in the file
        // before readOpenings opens it. Each case overwrites the one before.
        std::ofstream(path) << c.text;
        std::vector<Opening> openings;
        std::string error;
        EXPECT_FALSE(readOpenings(path.c_str(), openings, error));
        EXPECT_EQ(error, c.error);
        const EngineRun run = runEngine("match 2 1 --openings '" + path + "'");
        EXPECT_EQ(run.status, 1);
        // The player lines are printed only once the openings have been accepted, so empty output
        // shows that the match stopped before its first game.
        EXPECT_EQ(run.output, "");
    }
    std::remove(path.c_str());
    // Seven is a valid number for --games but more than the six games that three openings give,
    // hence status 1 and not the 2 of a usage error.
    const EngineRun tooMany = runEngine("match 2 1 --games 7" + kOpenings);
    EXPECT_EQ(tooMany.status, 1);
    EXPECT_EQ(tooMany.output, "");
}

TEST(Match, RandomOpeningsRepeatForTheSeedReachDistinctPositionsAndReadBack) {
    const std::vector<Opening> openings = randomOpenings(40, 3, 2, 4);
    ASSERT_EQ(openings.size(), 40u);
    EXPECT_EQ(randomOpenings(40, 3, 2, 4), openings);
    EXPECT_NE(randomOpenings(40, 4, 2, 4), openings);
    std::set<std::string> positions;
    const std::string path = ::testing::TempDir() + "match_random_openings.txt";
    {
        // The enclosing block closes the stream, so that all lines are written out before
        // readOpenings reads the file.
        std::ofstream out(path);
        for (const Opening& opening : openings) {
            EXPECT_GE(opening.size(), 2u);
            EXPECT_LE(opening.size(), 4u);
            // Playing the opening leaves its final position in the shared game, which the next
            // line reads.
            ASSERT_TRUE(playOpening(opening)) << openingLine(opening);
            // The side to move is part of the key, so equal boards with different sides to move
            // count as two positions.
            positions.insert(std::string(game.board, game.board + kBoardCells) + char(game.sideToMove));
            out << openingLine(opening) << "\n";
        }
    }
    // The set drops duplicates, so equal sizes mean that no two openings end in the same position.
    EXPECT_EQ(positions.size(), openings.size());
    std::vector<Opening> read;
    std::string error;
    EXPECT_TRUE(readOpenings(path.c_str(), read, error)) << error;
    EXPECT_EQ(read, openings);
    std::remove(path.c_str());
}

}  // namespace
}  // namespace tulka::testing

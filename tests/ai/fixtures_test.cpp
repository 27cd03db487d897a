// The figures of tests/fixtures/expected.txt, each from a fresh start: the move, score
// and node count of a think, and perft counts, on the saved games beside it.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "ai/think.h"
#include "engine/perft.h"
#include "savegame/scanner.h"
#include "support/random_positions.h"

namespace tulka::testing {
namespace {

// Sets up a fresh record with the saved game in the fixture file replayed onto the start.
void loadFixture(const std::string& name) {
    resetGame();
    std::ifstream file(std::string(TULKA_FIXTURES_DIR) + "/" + name, std::ios::binary);
    ASSERT_TRUE(file) << name;
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                          std::istreambuf_iterator<char>()};
    replaySavedGame(bytes.data(), bytes.size());
}

// Returns what the engine program prints for the fixture line's command, without timing;
// the game's search prints no node count, which is its own.
std::string run(const std::string& file, const std::string& command, int argument, int variant,
                SearchKind kind) {
    loadFixture(file);
    char text[80];
    if (command == "perft") {
        std::snprintf(text, sizeof text, "nodes %llu", static_cast<unsigned long long>(perft(argument)));
        return text;
    }
    game.computerVariant[game.sideToMove] = static_cast<std::uint8_t>(variant);
    game.searchNodes = 0;
    thinkState.search = kind;
    think(static_cast<std::uint8_t>(argument));
    thinkState.search = SearchKind::game;
    const Score score = game.sideToMove == kX ? static_cast<Score>(-game.thinkScore) : game.thinkScore;
    std::snprintf(text, sizeof text, "move %s score %04X nodes %llu",
                  moveText(game.currentFrom, game.currentTo).c_str(), score,
                  static_cast<unsigned long long>(game.searchNodes));
    return kind == SearchKind::game ? std::string(text, std::strstr(text, " nodes")) : text;
}

TEST(FixturesTest, EveryExpectedLineMatches) {
    std::ifstream expected(std::string(TULKA_FIXTURES_DIR) + "/expected.txt");
    ASSERT_TRUE(expected);
    std::string line;
    int lines = 0;
    while (std::getline(expected, line)) {
        if (line.empty()) continue;
        SCOPED_TRACE(line);
        std::istringstream words(line.substr(0, line.find("=>")));
        std::string file, command;
        int argument = 0, variant = 0;
        words >> file >> command >> argument;
        if (command == "think") words >> variant;
        const std::string want = line.substr(line.find("=>") + 3);
        EXPECT_EQ(run(file, command, argument, variant, SearchKind::reference), want);
        if (command == "think") {
            EXPECT_EQ(run(file, command, argument, variant, SearchKind::game),
                      want.substr(0, want.find(" nodes")));
        }
        ++lines;
    }
    EXPECT_GT(lines, 0);
}

}  // namespace
}  // namespace tulka::testing

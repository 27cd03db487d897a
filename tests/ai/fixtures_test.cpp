// The figures of tests/fixtures/expected.txt, from the tulka-engine program itself:
// the move, score and node count of a think, and perft counts, on the saved games
// beside it. A "fast" line pins the game's own search on one thread, node count
// included: its nodes change with any change to its order, cut-offs or tables.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "support/engine_program.h"

namespace tulka::testing {
namespace {

// Returns the last line the program printed, cut before " ms" (the timing) when it has one.
std::string lastLineUntimed(const EngineRun& run) {
    std::string text = run.output;
    if (!text.empty() && text.back() == '\n') text.pop_back();
    text = text.substr(text.rfind('\n') + 1);
    return text.substr(0, text.find(" ms "));
}

TEST(FixturesTest, EveryExpectedLineMatchesTheEngineProgram) {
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
        if (command == "think" || command == "fast") words >> variant;
        const std::string want = line.substr(line.find("=>") + 3);
        if (command == "perft") {
            const EngineRun run = runEngine("perft " + std::to_string(argument) + " " + fixture(file));
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(lastLineUntimed(run), "depth " + std::to_string(argument) + " " + want);
        } else if (command == "fast") {
            const EngineRun run = runEngine("think " + std::to_string(argument) + " --variant " +
                                            std::to_string(variant) + " --fast --threads 1 " + fixture(file));
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(lastLineUntimed(run), want);
        } else {
            const std::string think = "think " + std::to_string(argument) + " --variant " +
                                      std::to_string(variant) + " " + fixture(file);
            const EngineRun reference = runEngine(think);
            EXPECT_EQ(reference.status, 0);
            EXPECT_EQ(lastLineUntimed(reference), want);
            // The game's search chooses the same move and score with its own node count.
            const EngineRun fast = runEngine(think + " --fast");
            EXPECT_EQ(fast.status, 0);
            const std::string fastLine = lastLineUntimed(fast);
            EXPECT_EQ(fastLine.substr(0, fastLine.find(" nodes")), want.substr(0, want.find(" nodes")));
        }
        ++lines;
    }
    EXPECT_GT(lines, 0);
}

}  // namespace
}  // namespace tulka::testing

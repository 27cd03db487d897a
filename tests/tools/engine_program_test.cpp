// The tulka-engine program's command line: the think options and the lines they
// print, checked against the figures of tests/fixtures/expected.txt, and the
// usage errors.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/engine_program.h"

namespace tulka::testing {
namespace {

// The start position's thinks at levels 1 to 3, as tests/fixtures/expected.txt has them.
const std::vector<std::string> kStartThinks = {"move B2 score 8109 nodes 24", "move B2 score 8000 nodes 95",
                                               "move A2 score 820E nodes 1488"};

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Returns the line from its first word up to " ms" (the timing).
std::string untimed(const std::string& line) { return line.substr(0, line.find(" ms ")); }

std::string withoutNodes(const std::string& line) { return line.substr(0, line.find(" nodes")); }

unsigned long long nodesOf(const std::string& line) {
    return std::stoull(line.substr(line.find(" nodes ") + 7));
}

TEST(EngineProgram, ReferenceIterationsAreTheThinksAtEachLevel) {
    // The start position as the program sets it up and as the start fixture loads it.
    for (const std::string& path : {std::string(), " " + fixture("start.sav")}) {
        const EngineRun run = runEngine("think 3 --iterations" + path);
        ASSERT_EQ(run.status, 0);
        const std::vector<std::string> lines = linesOf(run.output);
        ASSERT_EQ(lines.size(), 4u) << run.output;
        for (std::size_t k = 0; k < 3; ++k)
            EXPECT_EQ(untimed(lines[k]), "iteration " + std::to_string(k + 1) + " " + kStartThinks[k]);
        EXPECT_EQ(untimed(lines[3]), kStartThinks[2]);
        EXPECT_NE(lines[3].find(" nps "), std::string::npos);
    }
}

// The game's search, with any thread count and table size, chooses the reference
// search's move and score at every iteration; its node counts add up to the total.
TEST(EngineProgram, FastIterationsMatchTheReferenceOnAnyThreadsAndTable) {
    for (const char* options :
         {"--fast", "--fast --threads 1", "--fast --threads 3 --hash 1", "--threads 2 --fast --hash 2"}) {
        SCOPED_TRACE(options);
        const EngineRun run = runEngine(std::string("think 3 --iterations ") + options);
        ASSERT_EQ(run.status, 0);
        const std::vector<std::string> lines = linesOf(run.output);
        ASSERT_EQ(lines.size(), 4u) << run.output;
        unsigned long long previous = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_EQ(withoutNodes(lines[k]),
                      "iteration " + std::to_string(k + 1) + " " + withoutNodes(kStartThinks[k]));
            EXPECT_GE(nodesOf(lines[k]), previous);
            previous = nodesOf(lines[k]);
        }
        EXPECT_EQ(withoutNodes(lines[3]), withoutNodes(kStartThinks[2]));
        EXPECT_EQ(nodesOf(lines[3]), previous);
    }
}

TEST(EngineProgram, WithoutIterationsOnlyTheResultLineIsPrinted) {
    const EngineRun run = runEngine("think 2 --variant 0 --hash 4");
    EXPECT_EQ(run.status, 0);
    const std::vector<std::string> lines = linesOf(run.output);
    ASSERT_EQ(lines.size(), 1u) << run.output;
    EXPECT_EQ(untimed(lines[0]), kStartThinks[1]);
}

TEST(EngineProgram, CommandLinesThatMakeNoSenseExitWithStatusTwoAndPrintNothing) {
    const char* const cases[] = {
        "",
        "frobnicate",
        "perft",
        "perft 0",
        "perft 10",
        "perft 2x",
        "perft 1 a b",
        "think",
        "think 0",
        "think 10",
        "think three",
        "think 3 --variant",
        "think 3 --variant 2",
        "think 3 --threads 0",
        "think 3 --threads 65",
        "think 3 --hash 0",
        "think 3 --hash 65537",
        "think 3 --hash",
        "think 3 one.sav two.sav",
        "bench --slow",
        "bench --fast extra",
        "--help extra",
        "match",
        "match 2",
        "match 2 1",  // no openings
        "match 2 1 0 --openings x",
        "match 10 1 --openings x",
        "match --threads 2 2 1 --openings x",  // a player's option before any level
        "match 2 --variant 2 1 --openings x",
        "match 2 1 --openings",
        "match 2 1 --openings x --games 0",
        "match 2 1 --openings x --parallel 0",
        "openings",
        "openings 0",
        "openings 5 --plies 3 2",
        "openings 5 --seed",
    };
    for (const char* arguments : cases) {
        const EngineRun run = runEngine(arguments);
        EXPECT_EQ(run.status, 2) << "'" << arguments << "'";
        EXPECT_EQ(run.output, "") << "'" << arguments << "'";
    }
}

TEST(EngineProgram, HelpPrintsTheUsageAndAMissingFileFails) {
    const EngineRun help = runEngine("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.output.rfind("usage: tulka-engine perft DEPTH [FILE]\n", 0), 0u) << help.output;
    for (const char* command : {"perft 1 ", "think 1 "}) {
        const EngineRun missing = runEngine(command + fixture("no-such.sav"));
        EXPECT_EQ(missing.status, 1) << command;
        EXPECT_EQ(missing.output, "") << command;
    }
}

}  // namespace
}  // namespace tulka::testing

// What a think leaves behind: the position and the recorded line as it found them,
// and the analysis line on row 12 when it is switched on.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "ai/think.h"
#include "support/fixture_games.h"
#include "support/names.h"
#include "support/random_positions.h"
#include "console/console.h"

namespace tulka::testing {
namespace {

// Copies into the saved record the fields a think may change: the search tables, the
// evaluation flags, remainingDepth, the search's node count and score, and the current move.
void acceptThinkFields(GameState& saved) {
    std::memcpy(saved.pvTo, game.pvTo, sizeof game.pvTo);
    std::memcpy(saved.pvFrom, game.pvFrom, sizeof game.pvFrom);
    std::memcpy(saved.bestTo, game.bestTo, sizeof game.bestTo);
    std::memcpy(saved.bestFrom, game.bestFrom, sizeof game.bestFrom);
    saved.phaseFlag = game.phaseFlag;
    saved.variantFlag = game.variantFlag;
    saved.remainingDepth = game.remainingDepth;
    saved.searchNodes = game.searchNodes;
    saved.thinkScore = game.thinkScore;
    saved.currentFrom = game.currentFrom;
    saved.currentTo = game.currentTo;
    saved.currentFlips = game.currentFlips;
}

// Board, counters, moveNumber, sideToMove and the history slots from moveNumber on
// (the moves taken back, which can be made again) come back exactly, also after a key.
TEST(ThinkTest, LeavesThePositionAndTheRecordedLineAsItFoundThem) {
    auto before = std::make_unique<GameState>();
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        setUpRandomPosition(seed, 40);
        for (int back = 0; back < 3 && game.moveNumber > 0; ++back) takeBackMove();
        std::memcpy(before.get(), &game, sizeof game);
        if (seed % 2 == 0) memory_console::pushKeyAfterPolls(seed * 3, ' ');
        think(4);
        acceptThinkFields(*before);
        EXPECT_EQ(std::memcmp(before.get(), &game, sizeof game), 0) << "seed " << seed;
    }
}

// With more than 30 pieces the variants score enclosed pieces apart: in late.sav
// they choose different moves at level 2, and each search takes the variant
// handed to the side to move, never the other side's.
TEST(ThinkTest, TakesTheVariantOfTheSideToMove) {
    struct VariantCase {
        SearchKind search;
        int variant;
        const char* move;
    };
    const VariantCase cases[] = {
        {SearchKind::reference, 0, "C5"},
        {SearchKind::reference, 1, "H6"},
        {SearchKind::game, 0, "C5"},
        {SearchKind::game, 1, "H6"},
    };
    for (const VariantCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.search == SearchKind::game ? "game" : "reference")
                                          << " search, variant " << c.variant);
        replayFixture("late.sav");
        ASSERT_GT(game.pieceCount[kO] + game.pieceCount[kX], 30);
        game.computerVariant[game.sideToMove] = static_cast<std::uint8_t>(c.variant);
        game.computerVariant[game.sideToMove ^ 1] = static_cast<std::uint8_t>(1 - c.variant);
        thinkState.search = c.search;
        think(2);
        thinkState.search = SearchKind::game;
        EXPECT_EQ(moveText(game.currentFrom, game.currentTo), c.move);
    }
}

// The static score at column 1, then a field per iteration at columns 6, 15 and 24.
TEST(ThinkTest, AnalysisLineShowsEveryIterationInOsView) {
    resetGame();
    game.showAnalysis = 1;
    think(3);
    EXPECT_EQ(memory_console::textAt(1, 12, 33), "8000   B28109   B28000   A2820E  ");
    EXPECT_EQ(memory_console::cursorColumn(), 33);
    EXPECT_EQ(memory_console::cursorRow(), 12);

    // For X, after O's grow to B2, the scores are in O's view too: the thinks at
    // levels 1 to 3 that tulka-engine prints for that position.
    resetGame();
    game.currentFrom = kNoSquare;
    game.currentTo = 33;  // O grows to B2
    playMove();
    game.showAnalysis = 1;
    memory_console::reset();
    think(3);
    EXPECT_EQ(memory_console::textAt(1, 12, 32), "8109   B58000   H8810C   A47DF1 ");
}

TEST(ThinkTest, NothingIsPrintedWithTheAnalysisOff) {
    resetGame();
    moveCursor(7, 20);
    think(3);
    EXPECT_EQ(memory_console::cursorColumn(), 7);
    EXPECT_EQ(memory_console::cursorRow(), 20);
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(memory_console::rowText(row), std::string(80, ' '));
}

}  // namespace
}  // namespace tulka::testing

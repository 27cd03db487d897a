// What a think leaves behind: the position and the recorded line as it found them,
// and the analysis line on row 12 when it is switched on.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ai/search_record.h"
#include "ai/think.h"
#include "console/console.h"
#include "game/settings.h"
#include "game/think_view.h"
#include "support/fixture_games.h"
#include "support/names.h"
#include "support/random_positions.h"

namespace tulka::testing {
namespace {

// Copies into the saved record the fields of the game record a think may change: the
// current move.
void acceptThinkFields(GameState& saved) {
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
        thinkOnScreen(4, 0);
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
        {SearchKind::playing, 0, "C5"},
        {SearchKind::playing, 1, "H6"},
    };
    for (const VariantCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.search == SearchKind::playing ? "playing" : "reference")
                                          << " search, variant " << c.variant);
        replayFixture("late.sav");
        ASSERT_GT(game.pieceCount[kO] + game.pieceCount[kX], 30);
        thinkState.search = c.search;
        think(2, static_cast<std::uint8_t>(c.variant));
        thinkState.search = SearchKind::playing;
        EXPECT_EQ(moveText(game.currentFrom, game.currentTo), c.move);
    }
}

// The static score at column 1, then a field per iteration at columns 6, 15 and 24.
TEST(ThinkTest, AnalysisLineShowsEveryIterationInOsView) {
    resetGame();
    settings.showAnalysis = 1;
    thinkOnScreen(3, 0);
    EXPECT_EQ(memory_console::textAt(1, 12, 33), "8000   B28109   B28000   A2820E  ");
    EXPECT_EQ(memory_console::cursorColumn(), 33);
    EXPECT_EQ(memory_console::cursorRow(), 12);

    // For X, after O's grow to B2, the scores are in O's view too: the thinks at
    // levels 1 to 3 that tulka-engine prints for that position.
    resetGame();
    game.currentFrom = kNoSquare;
    game.currentTo = 33;  // O grows to B2
    playMove();
    settings.showAnalysis = 1;
    memory_console::reset();
    thinkOnScreen(3, 0);
    EXPECT_EQ(memory_console::textAt(1, 12, 32), "8109   B58000   H8810C   A47DF1 ");
}

TEST(ThinkTest, NothingIsPrintedWithTheAnalysisOff) {
    resetGame();
    moveCursor(7, 20);
    thinkOnScreen(3, 0);
    EXPECT_EQ(memory_console::cursorColumn(), 7);
    EXPECT_EQ(memory_console::cursorRow(), 20);
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(memory_console::rowText(row), std::string(80, ' '));
}

// Records what a think reports.
struct Recorder final : ThinkObserver {
    std::vector<int> started, finished;
    void iterationStarted(int depth) override { started.push_back(depth); }
    void iterationFinished(int depth, const IterationResult&) override { finished.push_back(depth); }
};

struct LimitCase {
    const char* what;
    SearchLimits limits;
    int completed;  // by the reference search from the start
};

// From the start the reference search's iterations end after 24, 95, 1488, 16182 and
// 95979 nodes; it checks the limits after each and at nodes with three or more plies below.
// The deadline and the budget only count once an iteration is complete, and the move is
// always that of the last completed one, also with the game's search.
TEST(ThinkTest, LimitsEndTheThinkWithTheDeepestCompletedIteration) {
    const auto past = std::chrono::steady_clock::now() - std::chrono::seconds(1);
    const LimitCase cases[] = {
        {"depth 3", {.maxDepth = 3}, 3},
        {"deadline passed before the think", {.maxDepth = 9, .deadline = past}, 1},
        {"budget met at the end of the fourth", {.maxDepth = 9, .nodeBudget = 2000}, 4},
        {"budget met inside the fifth", {.maxDepth = 9, .nodeBudget = 20000}, 4},
    };
    for (const SearchKind kind : {SearchKind::reference, SearchKind::playing}) {
        for (const LimitCase& c : cases) {
            const char* search = kind == SearchKind::playing ? "playing" : "reference";
            SCOPED_TRACE(::testing::Message() << c.what << ", " << search);
            resetGame();
            thinkState.search = kind;
            Recorder recorder;
            const int completed = think(c.limits, recorder);
            thinkState.search = SearchKind::playing;
            ASSERT_GE(completed, 1);
            if (kind == SearchKind::reference) {
                EXPECT_EQ(completed, c.completed);
            }
            EXPECT_EQ(thinkState.iterationCount, completed);
            ASSERT_EQ(static_cast<int>(recorder.finished.size()), completed);
            for (int k = 0; k < completed; ++k) EXPECT_EQ(recorder.finished[k], k + 1);
            const IterationResult& last = thinkState.iterations[completed - 1];
            EXPECT_EQ((Move{game.currentFrom, game.currentTo}), (Move{last.from, last.to}));
            EXPECT_EQ(searchRecord.thinkScore, last.score);
        }
    }
}

// Returns the empty cells of the board.
int emptyCells() {
    int count = 0;
    for (int square = kFirstSquare; square <= kLastSquare; ++square) count += game.board[square] == kEmpty;
    return count;
}

// Plays the middle game on at the level for both sides until at most this many cells are empty.
void playOnUntilEmpty(std::uint8_t level, int empty) {
    replayFixture("middle.sav");
    while (emptyCells() > empty && !isGameOver()) {
        think(level);
        playNewMove();
    }
}

struct LatePosition {
    std::uint8_t playedAtLevel;
    int emptyCells;
};

// Past the levels' nine plies, on late positions where the reference search ends in
// seconds, every iteration of the game's search finds the reference's move and score.
TEST(ThinkTest, DeepIterationsAgreeWithTheReferenceSearch) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    const LatePosition positions[] = {{2, 3}};
#else
    const LatePosition positions[] = {{2, 4}, {2, 5}, {1, 5}};
#endif
    for (const LatePosition& position : positions) {
        SCOPED_TRACE(::testing::Message()
                     << position.emptyCells << " empty cells after level " << int(position.playedAtLevel));
        IterationResult reference[11];
        for (const SearchKind kind : {SearchKind::reference, SearchKind::playing}) {
            playOnUntilEmpty(position.playedAtLevel, position.emptyCells);
            thinkState.search = kind;
            ASSERT_EQ(think(11), 11);
            thinkState.search = SearchKind::playing;
            for (int depth = 1; depth <= 11; ++depth) {
                SCOPED_TRACE(::testing::Message() << "depth " << depth);
                const IterationResult& found = thinkState.iterations[depth - 1];
                if (kind == SearchKind::reference) {
                    reference[depth - 1] = found;
                    continue;
                }
                const IterationResult& wanted = reference[depth - 1];
                EXPECT_EQ((Move{found.from, found.to}), (Move{wanted.from, wanted.to}));
                EXPECT_EQ(found.score, wanted.score);
            }
        }
    }
}

// A think to a time per move ends within the time and a margin for a loaded machine,
// plays the deepest completed iteration's move, and goes past the levels' nine plies
// where the position allows: on a late one it reaches a depth no level searches.
TEST(ThinkTest, ClockThinkEndsInTimeWithTheDeepestCompletedIteration) {
    const struct {
        const char* what;
        std::uint8_t playedAtLevel;
        int emptyCells;
        int leastDepth;
    } cases[] = {
        {"middle game", 2, 40, 1},
        {"late game", 2, 5, 10},
    };
    constexpr auto kMoveTime = std::chrono::milliseconds(1000);
    constexpr auto kLoadMargin = std::chrono::milliseconds(1500);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        playOnUntilEmpty(c.playedAtLevel, c.emptyCells);
        Recorder recorder;
        const auto start = std::chrono::steady_clock::now();
        const int completed = think({.moveTime = kMoveTime}, recorder);
        EXPECT_LT(std::chrono::steady_clock::now() - start, kMoveTime + kLoadMargin);
        ASSERT_GE(completed, c.leastDepth);
        EXPECT_LE(completed, static_cast<int>(kMaxSearchPlies));
        EXPECT_LE(recorder.started.size() - recorder.finished.size(),
                  1u);  // a cut iteration counts for nothing
        const IterationResult& last = thinkState.iterations[completed - 1];
        EXPECT_EQ((Move{game.currentFrom, game.currentTo}), (Move{last.from, last.to}));
        EXPECT_EQ(searchRecord.thinkScore, last.score);
    }
}

}  // namespace
}  // namespace tulka::testing

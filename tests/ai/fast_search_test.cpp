// The game's search against the reference search: the same move and score at every
// iteration, whatever the position and the number of threads; and a key stops it at once.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "ai/fast_search.h"
#include "ai/search_record.h"
#include "ai/think.h"
#include "ai/transposition_table.h"
#include "savegame/scanner.h"
#include "support/fixture_games.h"
#include "support/key_stop.h"
#include "support/random_positions.h"
#include "tools/bench_positions.h"

namespace tulka::testing {
namespace {

struct Iteration {
    Square from, to;
    Score score;
    bool operator==(const Iteration&) const = default;
};

// Returns the iterations of a think of the position at hand by the given search; the
// position is restored from the copy so both searches see the same record.
std::vector<Iteration> iterationsOf(SearchKind kind, int level, int threads, const GameState& position) {
    game = position;
    thinkState.search = kind;
    setSearchThreads(threads);
    think(static_cast<std::uint8_t>(level), positionVariant);
    thinkState.search = SearchKind::playing;
    std::vector<Iteration> found;
    for (int k = 0; k < thinkState.iterationCount; ++k)
        found.push_back(
            {thinkState.iterations[k].from, thinkState.iterations[k].to, thinkState.iterations[k].score});
    return found;
}

// Compares the two searches on the position at hand, with one thread and with several:
// with six, idle threads often join the replies of a root move still searched.
void expectSameIterations(int level) {
    static GameState position;
    position = game;
    const std::vector<Iteration> want = iterationsOf(SearchKind::reference, level, 1, position);
    ASSERT_EQ(want.size(), static_cast<std::size_t>(level));
    for (int threads : {1, 3, 6}) {
        const std::vector<Iteration> got = iterationsOf(SearchKind::playing, level, threads, position);
        ASSERT_EQ(got.size(), want.size()) << "threads " << threads;
        for (int k = 0; k < level; ++k)
            EXPECT_EQ(got[k], want[k]) << "iteration " << k + 1 << " threads " << threads;
    }
}

// Random games from the start, a third of them after random edits with blocked cells,
// with either evaluation variant; every fourth may run long enough to reach the phase of more
// than 30 pieces.
TEST(FastSearchTest, AgreesWithTheReferenceOnRandomPositions) {
    int crowded = 0;
    for (std::uint32_t seed = 1; seed <= 90; ++seed) {
        setUpRandomPosition(seed, seed % 4 == 0 ? 150 : 40);
        if (game.pieceCount[kO] + game.pieceCount[kX] > 30) ++crowded;
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        expectSameIterations(1 + static_cast<int>(seed % 5));
    }
    EXPECT_GE(crowded, 4);
}

// Positions that test the search's special nodes: passes at the root and inside the
// search, a finished game, a side with one move, a crowded board in both variants, and a
// side close to running out of moves.
// A crowded board, row by row, where O has few moves left.
constexpr const char* kONearlyShutIn =
    "ooxxx"
    "xxxxxx"
    "xxxxxxx"
    "xxxx...."
    "........o"
    "......oo"
    "oooo..."
    "oo....";

TEST(FastSearchTest, AgreesWithTheReferenceOnSpecialPositions) {
    struct Case {
        const char* what;
        const char* diagram;
        Side sideToMove;
        int level;
    };
    const Case cases[] = {
        {"X passes at the root", kBenchPositions[3].diagram, kX, 5},
        {"O to move, X passes inside", kBenchPositions[3].diagram, kO, 5},
        {"finished game", "ooooooooooooooooooooooooooooooxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", kO, 3},
        {"one move for O", "o.###########################################################", kO, 5},
        {"crowded board", "oxoxo.xoxoxo.xoxoxo.xoxox.oxoxo.xoxox.oxoxo.xoxox.oxo.xoxox", kO, 4},
        {"crowded board, blocked cells", "oxoxo.xoxoxo.x#xox..xoxox.oxoxo..#xox.oxoxo.xoxox.oxo.xoxox", kX,
         4},
        // The last ply's bounds hold only while neither side can run out of moves.
        {"a lone X piece O can take", "...o....oooo.o.o......xo..oo...o........o....o..........o....", kO, 4},
        {"a lone X piece among blocked cells",
         "....o..#.....o.......oo...#..o..#.x.o.#.....o...o#....#...#..", kX, 4},
        {"a lone X piece O can take, blocked cells",
         "............o.o..#...#o.....#.o....#xo.........#o....o..#.o..", kO, 4},
        {"X nearly shut in, O to move", "xxo..ooo...ooo....o......", kO, 5},
        {"X nearly shut in, X to move", "xxo..ooo...ooo....o......", kX, 5},
        {"O nearly shut in, crowded, X to move", kONearlyShutIn, kX, 5},
        {"O nearly shut in, crowded, O to move", kONearlyShutIn, kO, 5},
    };
    for (const Case& c : cases) {
        for (int variant = 0; variant < 2; ++variant) {
            SCOPED_TRACE(::testing::Message() << c.what << ", variant " << variant);
            std::string cells(c.diagram);
            cells.resize(kPlayableCells, '.');
            setUpDiagram(cells.c_str(), c.sideToMove);
            positionVariant = static_cast<std::uint8_t>(variant);
            expectSameIterations(c.level);
        }
    }
}

// A few deeper searches of middle games.
TEST(FastSearchTest, AgreesWithTheReferenceAtLevelSix) {
    for (std::uint32_t seed = 101; seed <= 103; ++seed) {
        setUpRandomPosition(seed, 30);
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        expectSameIterations(6);
    }
}

// A key during a level-9 think stops every thread at once: the think returns soon after
// the console first shows it, without polling again, and the key stays for the caller.
TEST(FastSearchTest, KeyStopsALevelNineThinkAtOnce) {
    replayFixture("middle.sav");
    clearTable();
    setSearchThreads(3);
    constexpr std::uint64_t kPollsBeforeKey = 20;
    memory_console::pushKeyAfterPolls(kPollsBeforeKey, ' ');
    const std::uint64_t pollsBefore = memory_console::keyPolls();
    const auto start = std::chrono::steady_clock::now();
    thinkUntilKey(9);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_LT(searchRecord.remainingDepth, 9);
    EXPECT_EQ(memory_console::keysQueued(), 1u);
    // The poll that saw the key, then the one after the iteration cut short.
    EXPECT_LE(memory_console::keyPolls() - pollsBefore, kPollsBeforeKey + 2);
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count(), 1000);
}

// Helpers that the system refuses to start leave the think with those it has: the same
// iterations as the reference, and no helper started since.
TEST(FastSearchTest, ThinksWithTheHelpersItCouldStart) {
    setUpRandomPosition(7, 30);
    const int started = startedHelpers();
    limitHelperStarts(started);
    const std::vector<Iteration> want = iterationsOf(SearchKind::reference, 5, 1, game);
    static GameState position;
    position = game;
    for (int threads : {started + 1, started + 3}) {
        EXPECT_EQ(iterationsOf(SearchKind::playing, 5, threads, position), want) << "threads " << threads;
        EXPECT_EQ(startedHelpers(), started);
    }
    limitHelperStarts(kMaxHelpers);
}

// The helpers' nodes of one think count toward its own total and budget only: a level 1
// think after a level 5 one with helpers counts what a level 1 think alone does, give or
// take the replies the helpers share.
TEST(FastSearchTest, EachThinkCountsOnlyItsOwnNodes) {
    static GameState position;
    resetGame();
    position = game;
    iterationsOf(SearchKind::playing, 1, 1, position);
    const std::uint64_t alone = thinkState.iterations[0].nodes;
    iterationsOf(SearchKind::playing, 5, 3, position);
    ASSERT_GT(thinkState.iterations[4].nodes, 100 * alone);
    iterationsOf(SearchKind::playing, 1, 3, position);
    EXPECT_LE(thinkState.iterations[0].nodes, 4 * alone);
    setSearchThreads(1);
}

}  // namespace
}  // namespace tulka::testing

// The search's move order and its special nodes: stored moves, passes and the
// interruption by a waiting key.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string_view>

#include "ai/search_record.h"
#include "ai/think.h"
#include "support/key_stop.h"
#include "support/random_positions.h"
#include "tools/bench_positions.h"

namespace tulka::testing {
namespace {

constexpr Square kA1 = 22, kA3 = 24, kA5 = 26, kB2 = 33, kC1 = 42, kE5 = 66, kI5 = 106;

// X's two corner pieces are walled in: X must pass while O has moves.
constexpr const char* kXMustPass = kBenchPositions[3].diagram;
static_assert(std::string_view(kBenchPositions[3].name) == "pass");

// Prepares a search at remainingDepth 0 of the start position with the given stored move.
void prepareLastPly(Move stored) {
    resetGame();
    searchRecord.remainingDepth = 0;
    searchRecord.bestFrom[0] = stored.from;
    searchRecord.bestTo[0] = stored.to;
    searchRecord.searchNodes = 0;
}

struct StoredCase {
    const char* what;
    Move stored;
    bool tried;
};

// A stored move is tried first only when it is legal here; it is never tried twice.
TEST(SearchTest, StoredMoveIsTriedFirstOnlyWhenLegal) {
    const StoredCase cases[] = {
        {"grow onto a piece", {kNoSquare, kA5}, false},
        {"jump onto a piece", {kA1, kA5}, false},
        {"jump from an empty cell", {kB2, kA3}, false},
        {"jump with the opponent's piece", {kA5, kA3}, false},
        {"grow with no own piece next to it", {kNoSquare, kE5}, false},
        {"a pass", kPass, false},
        {"nothing stored", {kNoSquare, kNoSquare}, false},
        {"a legal grow", {kNoSquare, kB2}, true},
        {"a legal jump", {kI5, kE5 + 20}, true},  // I5-G5
    };
    prepareLastPly({kNoSquare, kNoSquare});
    const Score plainValue = search(1, 0xFFFF);
    const Move plainMove{game.currentFrom, game.currentTo};
    const std::uint64_t legal = legalMoves().size();
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(c.what);
        prepareLastPly(c.stored);
        EXPECT_EQ(search(1, 0xFFFF), plainValue);
        EXPECT_EQ(searchRecord.searchNodes, legal);
        if (!c.tried) {
            EXPECT_EQ((Move{game.currentFrom, game.currentTo}), plainMove);
        }

        // With beta 1 the first move tried cuts off, and is stored as the cut-off move.
        prepareLastPly(c.stored);
        EXPECT_EQ(search(1, 1), 1);
        EXPECT_EQ(searchRecord.searchNodes, 1u);
        const Move first = c.tried ? c.stored : legalMoves().front();
        EXPECT_EQ((Move{game.currentFrom, game.currentTo}), first);
        EXPECT_EQ((Move{searchRecord.bestFrom[0], searchRecord.bestTo[0]}), first);
    }
}

// A side without a move tries the pass alone; it is stored only after a cut-off.
TEST(SearchTest, PassNodeTriesOnlyThePass) {
    setUpDiagram(kXMustPass, kX);
    ASSERT_EQ(game.moveCount[kX], 0);
    ASSERT_NE(game.moveCount[kO], 0);
    searchRecord.remainingDepth = 0;
    const Score staticAfterPass = scoreAfterMove(0, 0);
    searchRecord.bestFrom[0] = kNoSquare;
    searchRecord.bestTo[0] = kC1;
    searchRecord.searchNodes = 0;
    EXPECT_EQ(search(1, 0xFFFF), staticAfterPass);
    EXPECT_EQ(searchRecord.searchNodes, 1u);
    EXPECT_EQ((Move{game.currentFrom, game.currentTo}), kPass);
    EXPECT_EQ((Move{searchRecord.pvFrom[0][0], searchRecord.pvTo[0][0]}), kPass);
    EXPECT_EQ(searchRecord.bestTo[0], kC1);

    EXPECT_EQ(search(1, 1), 1);
    EXPECT_EQ((Move{searchRecord.bestFrom[0], searchRecord.bestTo[0]}), kPass);
}

// The pass's value is the negation of the other side's best reply.
TEST(SearchTest, PassIsScoredByTheReply) {
    setUpDiagram(kXMustPass, kO);
    think(1);
    const Score bestReplyForO = searchRecord.thinkScore;
    setUpDiagram(kXMustPass, kX);
    think(2);
    EXPECT_EQ((Move{game.currentFrom, game.currentTo}), kPass);
    EXPECT_EQ(searchRecord.thinkScore, static_cast<Score>(-bestReplyForO));
}

// A node with three or more plies below it returns beta at once when a key is waiting,
// and changes nothing; shallower nodes do not look at the keyboard.
TEST(SearchTest, WaitingKeyStopsOnlyDeepNodes) {
    auto before = std::make_unique<GameState>();
    for (std::uint8_t depth = 0; depth <= 4; ++depth) {
        SCOPED_TRACE(::testing::Message() << "depth " << int(depth));
        const SearchLimits limits;
        KeyStop observer;
        const LimitScope scope(limits, observer);
        resetGame();
        searchRecord.remainingDepth = depth;
        searchRecord.searchNodes = 0;
        const Score full = search(1, 0x1234);
        const std::uint64_t fullNodes = searchRecord.searchNodes;

        resetGame();
        searchRecord.remainingDepth = depth;
        memory_console::pushKey(' ');
        searchRecord.searchNodes = 0;
        std::memcpy(before.get(), &game, sizeof game);
        const Score v = search(1, 0x1234);
        if (depth >= 3) {
            EXPECT_EQ(v, 0x1234);
            EXPECT_EQ(searchRecord.searchNodes, 0u);
            EXPECT_EQ(std::memcmp(before.get(), &game, sizeof game), 0);
            EXPECT_EQ(memory_console::keyPolls(), 1u);
        } else {
            EXPECT_EQ(v, full);
            EXPECT_EQ(searchRecord.searchNodes, fullNodes);
            EXPECT_EQ(memory_console::keyPolls(), 0u);
        }
        EXPECT_EQ(memory_console::keysQueued(), 1u) << "the key is left waiting";
    }
}

struct InterruptCase {
    const char* what;
    std::uint64_t visibleAtPoll;  // 0: waiting before the think starts
    int iterationsCompleted;      // the one cut short leaves nothing
    std::uint64_t nodesLow, nodesHigh;
};

// From the start, thinks at levels 1 to 5 make 24, 95, 1488, 16182 and 95979 trial moves
// in all; think polls once after each iteration, the search only at depth 3 and more.
TEST(SearchTest, KeyEndsTheThinkAfterTheIterationUnderWay) {
    const InterruptCase cases[] = {
        {"key before the think", 0, 1, 24, 24},
        {"key after the second iteration", 2, 2, 95, 95},
        {"key at the root of the fourth iteration", 4, 3, 1488, 1488},
        {"key inside the fifth iteration", 9, 4, 16182 + 1, 95979 - 1},
    };
    for (const InterruptCase& c : cases) {
        SCOPED_TRACE(c.what);
        resetGame();
        if (c.visibleAtPoll == 0)
            memory_console::pushKey(' ');
        else
            memory_console::pushKeyAfterPolls(c.visibleAtPoll, ' ');
        searchRecord.searchNodes = 0;
        thinkState.search = SearchKind::reference;
        EXPECT_EQ(thinkUntilKey(5), c.iterationsCompleted);
        thinkState.search = SearchKind::playing;
        EXPECT_EQ(thinkState.iterationCount, c.iterationsCompleted);
        const IterationResult& last = thinkState.iterations[c.iterationsCompleted - 1];
        EXPECT_EQ((Move{game.currentFrom, game.currentTo}), (Move{last.from, last.to}));
        EXPECT_EQ(searchRecord.thinkScore, last.score);
        EXPECT_GE(searchRecord.searchNodes, c.nodesLow);
        EXPECT_LE(searchRecord.searchNodes, c.nodesHigh);
        EXPECT_EQ(memory_console::keysQueued(), 1u);
    }
}

}  // namespace
}  // namespace tulka::testing

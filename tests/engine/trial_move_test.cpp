// The search's fast move paths against the plain ones: the counters a last-ply move
// would leave, and trial make/unmake, must match makeMove/unmakeMove byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "ai/positions.h"
#include "engine/counts_after_move.h"
#include "engine/trial_move.h"

namespace tulka {
namespace {

using test::Move;

// Returns the first byte offset where the record differs from the copy, or -1.
long firstDifference(const GameState& copy) {
    const auto* a = reinterpret_cast<const unsigned char*>(&copy);
    const auto* b = reinterpret_cast<const unsigned char*>(&game);
    for (std::size_t i = 0; i < sizeof(GameState); ++i)
        if (a[i] != b[i]) return static_cast<long>(i);
    return -1;
}

// Returns the first difference from the copy, besides what a move taken back leaves
// behind: its history slot and currentFlips.
long firstDifferenceAfterUnmake(GameState& copy) {
    const int slot = game.moveNumber;
    copy.historyFrom[slot] = game.historyFrom[slot];
    copy.historyTo[slot] = game.historyTo[slot];
    copy.historyFlips[slot] = game.historyFlips[slot];
    copy.currentFlips = game.currentFlips;
    return firstDifference(copy);
}

struct ScannedCounters {
    int pieces[2] = {};
    int moves[2] = {};
    int enclosed[2] = {};
};

// Returns the counters found by scanning the board, from their definitions alone.
ScannedCounters scanCounters() {
    ScannedCounters c;
    for (Square square : kCellSquare) {
        const CellValue v = game.board[square];
        if (v != kOPiece && v != kXPiece) continue;
        const Side side = v - 1;
        ++c.pieces[side];
        bool open = false;
        for (int d : kNeighbourOffsets) {
            const CellValue n = game.board[square + d];
            if (n == kEmpty || n == kBlocked) open = true;
        }
        if (!open) ++c.enclosed[side];
    }
    for (Side side : {kO, kX}) c.moves[side] = static_cast<int>(test::boardMoves(side).size());
    return c;
}

// Checks every move of many random positions, edited ones with blocked cells included.
TEST(TrialMoveTest, MatchesPlainMakeAndUnmakeEverywhere) {
    auto before = std::make_unique<GameState>();
    auto afterPlain = std::make_unique<GameState>();
    for (std::uint32_t seed = 1; seed <= 150; ++seed) {
        test::setUpRandomPosition(seed, 90);
        const Side s = game.sideToMove;
        const Side o = s ^ 1;
        for (const Move& move : test::legalMoves()) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " move " << int(move.from) << "-"
                                            << int(move.to));
            game.currentFrom = move.from;
            game.currentTo = move.to;
            std::memcpy(before.get(), &game, sizeof game);

            CountsAfterMove counts{};
            if (move.to != kPassSquare) counts = countsAfterMove<true>(s, move.from, move.to);
            makeMove();
            std::memcpy(afterPlain.get(), &game, sizeof game);
            const ScannedCounters scanned = scanCounters();
            for (Side side : {kO, kX}) {
                EXPECT_EQ(game.pieceCount[side], scanned.pieces[side]);
                EXPECT_EQ(game.moveCount[side], scanned.moves[side] % 256);
                EXPECT_EQ(game.enclosedCount[side], scanned.enclosed[side]);
            }
            if (move.to != kPassSquare) {
                EXPECT_EQ(counts.ownPieces, game.pieceCount[s]);
                EXPECT_EQ(counts.otherPieces, game.pieceCount[o]);
                EXPECT_EQ(counts.ownMoves, game.moveCount[s]);
                EXPECT_EQ(counts.otherMoves, game.moveCount[o]);
                EXPECT_EQ(counts.ownEnclosed, game.enclosedCount[s]);
                EXPECT_EQ(counts.otherEnclosed, game.enclosedCount[o]);
                EXPECT_EQ(counts.flips, game.currentFlips);
            }
            syncCellMasks();
            ASSERT_EQ(firstDifference(*afterPlain), -1) << "masks kept by the piece operations";
            unmakeMove();
            ASSERT_EQ(firstDifferenceAfterUnmake(*before), -1);

            SavedCounters saved;
            makeTrialMove(saved);
            ASSERT_EQ(firstDifference(*afterPlain), -1);
            unmakeTrialMove(saved);
            ASSERT_EQ(firstDifferenceAfterUnmake(*before), -1);
        }
    }
}

}  // namespace
}  // namespace tulka

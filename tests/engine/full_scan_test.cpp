// Random legal games checked against full board scans after every step.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "engine/board.h"
#include "engine/moves.h"
#include "engine/pieces.h"
#include "support/full_scan.h"
#include "support/position_setup.h"

namespace tulka::testing {
namespace {

constexpr int kMaxPlies = 160;

struct Tally {
    int moves = 0;
    int passes = 0;
    int takeBacks = 0;
    int edits = 0;
};

// Returns the board that the move must leave: the source emptied, the destination
// taken and every opponent piece next to it captured.
std::vector<CellValue> boardAfter(Square from, Square to) {
    std::vector<CellValue> board(game.board, game.board + kBoardCells);
    if (to == kPassSquare) return board;
    const CellValue own = pieceOf(game.sideToMove);
    if (from != kNoSquare) board[from] = kEmpty;
    board[to] = own;
    for (int d : kNeighbourOffsets)
        if (board[to + d] == pieceOf(game.sideToMove ^ 1)) board[to + d] = own;
    return board;
}

// Plays random legal moves from the position at hand until the game ends or the ply
// limit, taking moves back now and then; checks the counters against the board
// after every make and unmake and that each make/unmake pair restores the record.
void playRandomGame(std::mt19937& rng, Tally& tally) {
    std::vector<Snapshot> before;  // the record before each move still on the board
    before.reserve(kMaxPlies);
    while (static_cast<int>(before.size()) < kMaxPlies) {
        const Side side = game.sideToMove;
        const std::vector<ScannedMove> moves = generateMoves(side);
        ASSERT_EQ(game.moveCount[side], moves.size()) << "ply " << before.size();
        ASSERT_EQ(game.moveCount[side ^ 1], generateMoves(side ^ 1).size()) << "ply " << before.size();
        if (moves.empty() && game.moveCount[side ^ 1] == 0) break;  // game over

        ScannedMove move{kNoSquare, kPassSquare};
        if (moves.empty())
            ++tally.passes;
        else
            move = moves[rng() % moves.size()];
        const std::vector<CellValue> expectedBoard = boardAfter(move.from, move.to);
        const int slot = game.moveNumber;

        before.push_back(takeSnapshot());
        makeScannedMove(move.from, move.to);
        ++tally.moves;
        ASSERT_TRUE(countersMatchBoard()) << "after making ply " << slot;
        ASSERT_EQ(0, std::memcmp(game.board, expectedBoard.data(), kBoardCells)) << "ply " << slot;

        unmakeScannedMove();
        ASSERT_TRUE(countersMatchBoard()) << "after taking back ply " << slot;
        ASSERT_TRUE(recordEqualsApartFromMoves(before.back(), slot, slot)) << "ply " << slot;
        makeScannedMove(move.from, move.to);

        if (rng() % 8 == 0) {
            const int steps = std::min<int>(1 + rng() % 3, static_cast<int>(before.size()));
            for (int i = 0; i < steps; ++i) {
                unmakeScannedMove();
                ++tally.takeBacks;
                ASSERT_TRUE(countersMatchBoard()) << "after taking back to ply " << game.moveNumber;
                ASSERT_TRUE(recordEqualsApartFromMoves(before.back(), game.moveNumber, kHistorySlots - 1));
                before.pop_back();
            }
        }
    }
    while (!before.empty()) {
        unmakeScannedMove();
        ASSERT_TRUE(countersMatchBoard()) << "after taking back to ply " << game.moveNumber;
        ASSERT_TRUE(recordEqualsApartFromMoves(before.back(), game.moveNumber, kHistorySlots - 1));
        before.pop_back();
    }
}

TEST(FullScan, RandomGamesFromTheStartKeepEveryCounterExact) {
    Tally tally;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        std::mt19937 rng(seed);
        resetGame();
        ASSERT_TRUE(countersMatchBoard());
        playRandomGame(rng, tally);
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(tally.moves, 8000);
}

TEST(FullScan, RandomGamesFromEditedPositionsKeepEveryCounterExact) {
    Tally tally;
    for (unsigned seed = 1; seed <= 120; ++seed) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        std::mt19937 rng(1000 + seed);
        resetGame();
        editRandomly(rng, static_cast<int>(rng() % 60), [&](int i, Square s) {
            ++tally.edits;
            ASSERT_TRUE(countersMatchBoard()) << "after edit " << i << " on square " << int{s};
        });
        if (HasFatalFailure()) return;
        playRandomGame(rng, tally);
        if (HasFatalFailure()) return;
    }
    // The edited positions must reach the rarer paths too.
    EXPECT_GT(tally.moves, 10000);
    EXPECT_GT(tally.passes, 0);
    EXPECT_GT(tally.takeBacks, 0);
}

}  // namespace
}  // namespace tulka::testing

#include <gtest/gtest.h>

#include <cstring>

#include "engine/board.h"
#include "engine/moves.h"
#include "net/partner_moves.h"

namespace tulka::testing {
namespace {

// The digest of the position after the move, worked out on a copy.
std::uint64_t digestAfter(Move move) {
    const GameState before = game;
    game.currentFrom = move.from;
    game.currentTo = move.to;
    playMove();
    const std::uint64_t digest = positionDigest();
    game = before;
    return digest;
}

TEST(PartnerMovesTest, JudgesMovesOnThePositionAndLeavesItAsItWas) {
    game = GameState{};
    newGame();
    const Move grow = {kNoSquare, squareNamed("A2")};  // next to O's A1
    const Move jump = {squareNamed("A1"), squareNamed("A3")};
    const std::uint64_t growDigest = digestAfter(grow);
    struct Case {
        const char* what;
        Side partner;
        std::uint16_t moveNumber;
        Move move;
        std::uint64_t digest;
        MoveVerdict verdict;
    };
    const Case cases[] = {
        {"grow", kO, 0, grow, growDigest, MoveVerdict::legal},
        {"jump", kO, 0, jump, digestAfter(jump), MoveVerdict::legal},
        {"out of turn", kX, 0, grow, growDigest, MoveVerdict::outOfTurn},
        {"other move number", kO, 1, grow, growDigest, MoveVerdict::otherPosition},
        {"onto a piece", kO, 0, {kNoSquare, squareNamed("A5")}, growDigest, MoveVerdict::illegal},
        {"from a cell not its own", kO, 0, {squareNamed("A5"), squareNamed("A3")}, 0, MoveVerdict::illegal},
        {"too far", kO, 0, {squareNamed("A1"), squareNamed("A4")}, 0, MoveVerdict::illegal},
        {"pass with moves", kO, 0, {kNoSquare, kPassSquare}, 0, MoveVerdict::illegal},
        {"off the board", kO, 0, {kNoSquare, 255}, 0, MoveVerdict::illegal},
        {"from off the board", kO, 0, {200, squareNamed("A2")}, 0, MoveVerdict::illegal},
        {"wrong digest", kO, 0, grow, growDigest ^ 1, MoveVerdict::wrongDigest},
    };
    const GameState before = game;
    for (const Case& c : cases) {
        EXPECT_EQ(judgePartnerMove(c.partner, c.moveNumber, c.move, c.digest), c.verdict) << c.what;
        EXPECT_EQ(std::memcmp(&game, &before, sizeof game), 0) << c.what;
    }
}

TEST(PartnerMovesTest, DigestTellsSideAndMoveNumberApart) {
    game = GameState{};
    newGame();
    const std::uint64_t start = positionDigest();
    game.sideToMove = kX;
    EXPECT_NE(positionDigest(), start);
    game.sideToMove = kO;
    game.moveNumber = 2;
    EXPECT_NE(positionDigest(), start);
}

}  // namespace
}  // namespace tulka::testing

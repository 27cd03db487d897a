// The search against a plain minimax without pruning over the same static scores:
// the root move and score of think must be the minimax ones, the first best move in
// the root's trial order winning ties.
#include <gtest/gtest.h>

#include <vector>

#include "ai/search_record.h"
#include "ai/think.h"
#include "support/random_positions.h"

namespace tulka::testing {
namespace {

// Returns the score, for the side that has just moved, of a finished game or of the
// position's static terms, written out from the rules.
Score ruleScore(Side mover) {
    const GameState& g = game;
    const Side other = mover ^ 1;
    const int margin = static_cast<std::int8_t>(g.pieceCount[mover] - g.pieceCount[other]);
    if (g.moveCount[kO] == 0 && g.moveCount[kX] == 0)
        return margin > 0 ? 0xFFC0 + margin : margin == 0 ? 0x8000 : 0x0040 + margin;
    const int cellsLeft = 61 - g.blockedCount;
    if (g.moveCount[other] == 0 && cellsLeft - g.pieceCount[other] > g.pieceCount[other])
        return static_cast<Score>(0xFFC0 + margin);
    if (g.moveCount[mover] == 0 && cellsLeft - g.pieceCount[mover] > g.pieceCount[mover])
        return static_cast<Score>(0x0040 + margin);
    const int mobility = g.moveCount[mover] - g.moveCount[other];
    const int enclosed = g.enclosedCount[mover] - g.enclosedCount[other];
    int value = 256 * margin + mobility;
    if (searchRecord.phaseFlag == 1)
        value =
            searchRecord.variantFlag == 1 ? 256 * margin + enclosed : 256 * (margin + enclosed) + mobility;
    return static_cast<Score>(0x8000 + value);
}

Score oracleSearch(int depth);

// Returns the value of the position for the side that has just made a move, with the
// given number of plies still to search below it.
Score oracleAfterMove(int depth) {
    const Side mover = game.sideToMove;
    const bool finished = game.moveCount[kO] == 0 && game.moveCount[kX] == 0;
    if (finished || depth == 0) return ruleScore(mover);
    game.sideToMove ^= 1;
    ++game.moveNumber;
    const Score v = oracleSearch(depth - 1);
    game.sideToMove ^= 1;
    --game.moveNumber;
    return static_cast<Score>(-v);
}

// Returns the value of the move for the side to move, made with the plain makeMove.
Score oracleMoveValue(const Move& move, int depth) {
    game.currentFrom = move.from;
    game.currentTo = move.to;
    makeMove();
    const Score v = oracleAfterMove(depth);
    unmakeMove();
    return v;
}

// Returns the side to move's moves in trial order: the pass alone when it has none.
std::vector<Move> trialMoves() {
    std::vector<Move> moves = boardMoves(game.sideToMove);
    if (moves.empty()) moves.push_back(kPass);
    return moves;
}

// Returns the minimax value for the side to move, every move searched to the end.
Score oracleSearch(int depth) {
    Score best = 0;
    for (const Move& move : trialMoves()) {
        const Score v = oracleMoveValue(move, depth);
        if (v > best) best = v;
    }
    return best;
}

struct RootChoice {
    Move move;
    Score value;
};

// Returns the root's best move and value, trying the previous iteration's move first.
RootChoice oracleRoot(int depth, Move previous) {
    std::vector<Move> moves = trialMoves();
    for (std::size_t i = 0; i < moves.size(); ++i) {
        if (moves[i] == previous && moves[i] != kPass) {
            moves.erase(moves.begin() + static_cast<long>(i));
            moves.insert(moves.begin(), previous);
        }
    }
    RootChoice best{moves.front(), 0};
    for (const Move& move : moves) {
        const Score v = oracleMoveValue(move, depth);
        if (v > best.value) best = {move, v};
    }
    return best;
}

// Checks think at levels 1 to maxLevel on the seed's position against the oracle.
void checkPosition(std::uint32_t seed, int maxMoves, int maxLevel) {
    setUpRandomPosition(seed, maxMoves);
    searchRecord.phaseFlag = game.pieceCount[kO] + game.pieceCount[kX] > 30 ? 1 : 0;
    searchRecord.variantFlag = positionVariant & 1;
    Move previous{kNoSquare, kNoSquare};
    for (int level = 1; level <= maxLevel; ++level) {
        const RootChoice expected = oracleRoot(level - 1, previous);
        previous = expected.move;
        think(static_cast<std::uint8_t>(level), positionVariant);
        SCOPED_TRACE(::testing::Message() << "seed " << seed << " level " << level);
        EXPECT_EQ(game.currentFrom, expected.move.from);
        EXPECT_EQ(game.currentTo, expected.move.to);
        EXPECT_EQ(searchRecord.thinkScore, expected.value);
    }
}

// The unpruned oracle is slow, so the sanitizer build checks fewer and earlier positions.
#ifdef NDEBUG
constexpr std::uint32_t kOpeningSeeds = 120;
constexpr int kOpeningMoves = 30;
constexpr std::uint32_t kCrowdedSeeds = 150;
#else
constexpr std::uint32_t kOpeningSeeds = 12;
constexpr int kOpeningMoves = 10;
constexpr std::uint32_t kCrowdedSeeds = 50;
#endif

// Opening and middle-game positions, some edited with blocked cells, to depth 3.
TEST(MinimaxTest, ThinkMatchesPlainMinimaxToThreePlies) {
    for (std::uint32_t seed = 1; seed <= kOpeningSeeds; ++seed) checkPosition(seed, kOpeningMoves, 3);
}

// Long games, where pieces crowd the board and enclosed pieces count, to depth 2.
TEST(MinimaxTest, ThinkMatchesPlainMinimaxInCrowdedPositions) {
    for (std::uint32_t seed = 1000; seed < 1000 + kCrowdedSeeds; ++seed) checkPosition(seed, 120, 2);
}

}  // namespace
}  // namespace tulka::testing

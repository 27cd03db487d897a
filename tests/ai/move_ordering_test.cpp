// The cheap ordering two plies above the last agrees with the full ranking: the flips
// counted in bit planes are those of the board, and the move picked first is the one the
// ranks put first, on ties of history and at its cap too.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "ai/move_ordering.h"
#include "support/random_positions.h"

namespace tulka::testing {
namespace {

constexpr Move kNoMove{kNoSquare, kNoSquare};

// Fills the side to move's history with few distinct values, so ties are common, some of
// them above the cap of a rank.
void setRandomHistory(std::uint32_t seed) {
    std::mt19937 random(seed);
    const std::uint32_t values[] = {0, 1, 2, 3, 1u << 25, (1u << 25) + 1};
    for (auto& bySource : fast::self.history[game.sideToMove])
        for (std::uint32_t& h : bySource) h = values[random() % std::size(values)];
}

// Returns the move ranked highest by orderMoves, the tried move aside.
Move firstByRank(Move tried) {
    fast::OrderedMove list[fast::kMaxMoves];
    const int count = fast::orderMoves(list, kNoMove);
    const auto end =
        std::remove_if(list, list + count, [&](const fast::OrderedMove& m) { return m.move == tried; });
    return end == list ? kNoMove : std::min_element(list, end, fast::ranksHigher)->move;
}

TEST(MoveOrderingTest, FlipPlanesCountTheFlipsIntoEveryEmptyCell) {
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        setUpRandomPosition(seed, seed % 3 == 0 ? 150 : 40);
        const Side s = game.sideToMove;
        const fast::FlipPlanes planes = fast::flipPlanes();
        CellMask counted = 0;
        for (int k = 0; k <= fast::kMostFlips; ++k)
            for (CellMask m = fast::cellsFlipping(planes, k); m != 0; m &= m - 1) {
                EXPECT_EQ(countCells(kNeighbourMask[lowestSquare(m)] & game.pieceMask[s ^ 1]), k)
                    << "seed " << seed << " cell " << int(lowestSquare(m));
                counted |= m & -m;
            }
        EXPECT_EQ(counted, game.emptyMask) << "seed " << seed;
    }
}

TEST(MoveOrderingTest, HighestRankedMoveIsTheFirstByRank) {
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        setUpRandomPosition(seed, seed % 3 == 0 ? 150 : 40);
        setRandomHistory(seed);
        const fast::FlipPlanes planes = fast::flipPlanes();
        const Move first = firstByRank(kNoMove);
        // Aside from the first, the next may be of the same class or of a lower one.
        for (Move tried : {kNoMove, first}) {
            const Move want = firstByRank(tried);
            const Move got = fast::highestRankedMove(planes, tried);
            EXPECT_EQ(got, want) << "seed " << seed << " tried " << int(tried.from) << "-" << int(tried.to)
                                 << " got " << int(got.from) << "-" << int(got.to) << " want "
                                 << int(want.from) << "-" << int(want.to);
        }
    }
}

}  // namespace
}  // namespace tulka::testing

#include "tools/match_score.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tools/match.h"

namespace tulka {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct EloCase {
    MatchCounts counts;
    double share, difference, low, high;
};

// Expected figures worked out by hand: 400 log10(p / (1 - p)) of the share p and of
// p -/+ 1.96 standard errors, the variance from the wins, draws and losses around p.
TEST(MatchScore, EloDifferenceAndIntervalOfKnownCounts) {
    const EloCase cases[] = {
        {{75, 0, 25}, 0.75, 190.848, 119.213, 281.516},
        {{60, 20, 20}, 0.70, 147.191, 86.225, 218.252},
        {{10, 0, 10}, 0.50, 0, -163.321, 163.321},
        {{30, 40, 30}, 0.50, 0, -53.158, 53.158},  // draws narrow the interval
        {{0, 10, 0}, 0.50, 0, 0, 0},
        {{25, 0, 75}, 0.25, -190.848, -281.516, -119.213},
        {{20, 0, 0}, 1, kInfinity, kInfinity, kInfinity},
        {{0, 0, 20}, 0, -kInfinity, -kInfinity, -kInfinity},
        {{19, 0, 1}, 0.95, 511.501, 307.516, kInfinity},  // the interval reaches all the points
    };
    for (const EloCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.counts.wins << " " << c.counts.draws << " " << c.counts.losses);
        EXPECT_DOUBLE_EQ(scoreShare(c.counts), c.share);
        const EloEstimate elo = eloEstimate(c.counts);
        for (auto [got, expected] :
             {std::pair{elo.difference, c.difference}, {elo.low, c.low}, {elo.high, c.high}}) {
            if (std::isinf(expected))
                EXPECT_EQ(got, expected);
            else
                EXPECT_NEAR(got, expected, 0.01);
        }
    }
}

// A game's result for the first player follows the colour it had; equal pieces and a
// game stopped at the move limit are draws.
TEST(MatchScore, FirstPlayersResultFollowsItsColour) {
    const struct {
        int index, o, x;
        bool unfinished;
        int result;
    } cases[] = {
        {0, 40, 21, false, 1}, {1, 40, 21, false, -1}, {0, 21, 40, false, -1}, {3, 21, 40, false, 1},
        {0, 30, 30, false, 0}, {1, 30, 30, false, 0},  {0, 40, 21, true, 0},   {1, 0, 12, false, 1},
    };
    for (const auto& c : cases) {
        GameRecord record;
        record.index = c.index;
        record.pieces[kO] = c.o;
        record.pieces[kX] = c.x;
        record.unfinished = c.unfinished;
        EXPECT_EQ(firstPlayerResult(record), c.result)
            << "game " << c.index << ", " << c.o << " to " << c.x << (c.unfinished ? ", unfinished" : "");
    }
}

}  // namespace
}  // namespace tulka

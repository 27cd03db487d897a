/*
 * Reduces win, draw and loss counts to a points share, builds the error margin on that share, and
 * only then converts to the logarithmic rating scale.
 */
#include "tools/match_score.h"

#include <cmath>
#include <limits>

namespace tulka {

double scoreShare(const MatchCounts& counts) {
    const int games = counts.wins + counts.draws + counts.losses;
    return (counts.wins + 0.5 * counts.draws) / games;
}

double eloForShare(double share) {
    if (share <= 0) return -std::numeric_limits<double>::infinity();
    if (share >= 1) return std::numeric_limits<double>::infinity();
    return 400 * std::log10(share / (1 - share));
}

EloEstimate eloEstimate(const MatchCounts& counts) {
    constexpr double kTwoSided95 = 1.959964;
    const double games = counts.wins + counts.draws + counts.losses;
    const double share = scoreShare(counts);
    // Mean squared distance of a game's 1, 0.5 or 0 points from the share: 6 wins, 2 draws and 2
    // losses give share 0.7, spread 0.16.
    const double spread = (counts.wins * (1 - share) * (1 - share) +
                           counts.draws * (0.5 - share) * (0.5 - share) + counts.losses * share * share) /
                          games;
    const double margin = kTwoSided95 * std::sqrt(spread / games);
    // A bound the margin pushes to 0 or 1 or beyond comes out infinite.
    return {eloForShare(share), eloForShare(share - margin), eloForShare(share + margin)};
}

}  // namespace tulka

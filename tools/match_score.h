// A match's result as a score and an Elo-style difference with its error margin.
#pragma once

namespace tulka {

// Games won, drawn and lost by the first player of a match.
struct MatchCounts {
    int wins = 0;
    int draws = 0;
    int losses = 0;
};

// The rating difference the first player's score implies, and the 95 % interval around
// it from the spread of the games' results; infinite where the score is all or nothing.
struct EloEstimate {
    double difference;
    double low;
    double high;
};

// Returns the first player's share of the points, a draw counting half.
double scoreShare(const MatchCounts& counts);

// Returns the rating difference at which the expected share is the given one.
double eloForShare(double share);

// Returns the difference of the counts with its 95 % interval: the share's standard error
// from the spread of wins, draws and losses around it, carried through eloForShare.
EloEstimate eloEstimate(const MatchCounts& counts);

}  // namespace tulka

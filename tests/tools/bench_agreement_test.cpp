#include "tools/bench_agreement.h"

#include <gtest/gtest.h>

#include <vector>

namespace tulka {
namespace {

// The move and score all searches of a line share, and one that differs from it
// in the move's source, its destination, or the score alone.
constexpr BenchResult kChosen{40, 52, 0x8010};
constexpr BenchResult kOtherSource{41, 52, 0x8010};
constexpr BenchResult kOtherDestination{40, 53, 0x8010};
constexpr BenchResult kOtherScore{40, 52, 0x8011};

struct LineCase {
    const char* what;
    std::vector<BenchResult> results;  // the reference search's first where it runs, then 1, 2, 4 threads
    bool agrees;
};

TEST(BenchAgreement, FailsALineWhereAnySearchChoseAnotherMoveOrScore) {
    const LineCase cases[] = {
        {"all four agree", {kChosen, kChosen, kChosen, kChosen}, true},
        {"level 9: the three thread counts agree", {kChosen, kChosen, kChosen}, true},
        {"one thread, other source", {kChosen, kOtherSource, kChosen, kChosen}, false},
        {"one thread, other destination", {kChosen, kOtherDestination, kChosen, kChosen}, false},
        {"one thread, other score", {kChosen, kOtherScore, kChosen, kChosen}, false},
        {"two threads differ", {kChosen, kChosen, kOtherDestination, kChosen}, false},
        {"four threads differ", {kChosen, kChosen, kChosen, kOtherScore}, false},
        {"the threads agree with each other, not with the reference",
         {kChosen, kOtherSource, kOtherSource, kOtherSource},
         false},
        {"level 9: two threads differ from one", {kChosen, kOtherScore, kChosen}, false},
        {"level 9: four threads differ from one", {kChosen, kChosen, kOtherSource}, false},
    };
    for (const LineCase& c : cases) EXPECT_EQ(benchLineAgrees(c.results), c.agrees) << c.what;
}

}  // namespace
}  // namespace tulka

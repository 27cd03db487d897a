// The transposition table: its size for a number of megabytes, and which entry of
// a full bucket a store replaces.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ai/transposition_table.h"

namespace tulka {
namespace {

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

// The table is sized once per process, so each size is tried in a child process.
TEST(TranspositionTableDeathTest, TakesThePowerOfTwoAtMostTheMegabytesAskedFor) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct SizeCase {
        int megabytes;  // 0: none reserved, the first use takes the default
        std::uint64_t bytes;
    };
    const SizeCase cases[] = {{1, kMiB},     {2, 2 * kMiB},    {3, 2 * kMiB},
                              {5, 4 * kMiB}, {100, 64 * kMiB}, {0, kDefaultHashMegabytes * kMiB}};
    for (const SizeCase& c : cases) {
        EXPECT_EXIT(
            {
                if (c.megabytes != 0) reserveTranspositionTable(c.megabytes);
                const std::uint64_t bytes = transpositionTableBytes();
                reserveTranspositionTable(16);  // a later size changes nothing
                std::exit(bytes == c.bytes && transpositionTableBytes() == c.bytes ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << c.megabytes << " MB";
    }
}

// Keys that share one bucket: the low bits pick the bucket, the high bits differ.
PositionKey sameBucketKey(int n) {
    const std::uint64_t buckets = transpositionTableBytes() / 64;
    return 0x2A + static_cast<std::uint64_t>(n) * buckets;
}

TableEntry entry(std::uint8_t depth, std::int16_t value) {
    return {Bound::exact, depth, value, 40, static_cast<Square>(50 + depth)};
}

bool holds(int n, std::uint8_t depth) { return probeTable(sameBucketKey(n), depth).bound == Bound::exact; }

TEST(TranspositionTable, AFullBucketGivesUpItsShallowestEntry) {
    clearTable();
    const std::uint8_t depths[] = {5, 3, 7, 4};
    for (int n = 0; n < 4; ++n) storeTable(sameBucketKey(n), entry(depths[n], static_cast<std::int16_t>(n)));
    for (int n = 0; n < 4; ++n) EXPECT_TRUE(holds(n, depths[n])) << n;
    storeTable(sameBucketKey(4), entry(6, 4));
    EXPECT_TRUE(holds(4, 6));
    EXPECT_FALSE(holds(1, 3)) << "the depth-3 entry stays";
    for (int n : {0, 2, 3}) EXPECT_TRUE(holds(n, depths[n])) << n;
    clearTable();
    for (int n = 0; n < 5; ++n) EXPECT_EQ(probeTable(sameBucketKey(n), 6).bound, Bound::none) << n;
}

TEST(TranspositionTable, AStoreAtAHeldDepthOverwritesItsEntry) {
    clearTable();
    storeTable(sameBucketKey(0), entry(5, 1));
    storeTable(sameBucketKey(0), {Bound::lower, 5, -7, 41, 60});
    const TableEntry found = probeTable(sameBucketKey(0), 5);
    EXPECT_EQ(found.bound, Bound::lower);
    EXPECT_EQ(found.value, -7);
    EXPECT_EQ(found.from, 41);
    EXPECT_EQ(found.to, 60);
    // The overwrite took no second slot: three other keys still fit beside it.
    for (int n = 1; n <= 3; ++n) storeTable(sameBucketKey(n), entry(2, static_cast<std::int16_t>(n)));
    for (int n = 1; n <= 3; ++n) EXPECT_TRUE(holds(n, 2)) << n;
    EXPECT_EQ(probeTable(sameBucketKey(0), 5).bound, Bound::lower);
}

// At another depth only the deepest entry's move is of use; another key gives nothing.
TEST(TranspositionTable, AProbeAtAnotherDepthGivesTheDeepestMoveOnly) {
    clearTable();
    storeTable(sameBucketKey(0), entry(3, 11));
    storeTable(sameBucketKey(0), entry(6, 22));
    EXPECT_EQ(probeTable(sameBucketKey(0), 3).value, 11);
    EXPECT_EQ(probeTable(sameBucketKey(0), 6).value, 22);
    const TableEntry other = probeTable(sameBucketKey(0), 4);
    EXPECT_EQ(other.bound, Bound::none);
    EXPECT_EQ(other.depth, 0);
    EXPECT_EQ(other.from, 40);
    EXPECT_EQ(other.to, 56);
    const TableEntry missing = probeTable(sameBucketKey(1), 3);
    EXPECT_EQ(missing.bound, Bound::none);
    EXPECT_EQ(missing.to, 0);
}

}  // namespace
}  // namespace tulka

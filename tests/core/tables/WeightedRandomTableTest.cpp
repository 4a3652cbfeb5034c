// Weighted draws: cumulative boundaries, refused entries, and the share left to id 0.
#include <gtest/gtest.h>

#include <map>

#include "core/tables/WeightedRandomTable.h"
#include "platform/engine/Random.h"

namespace {

TEST(WeightedRandomTable, CumulativeBoundariesAreStrictlyGreater) {
    WeightedRandomTable t;
    EXPECT_EQ(t.IdAt(0.0f), 0);  // empty
    EXPECT_EQ(t.WeightedPick(100.0f), 0);
    ASSERT_TRUE(t.WeightedAdd(2100, 20));
    ASSERT_TRUE(t.WeightedAdd(2110, 20));
    ASSERT_TRUE(t.WeightedAdd(2120, 60));
    const std::pair<float, int> cases[] = {{0.0f, 2100},  {19.99f, 2100}, {20.0f, 2110}, {39.99f, 2110},
                                           {40.0f, 2120}, {99.99f, 2120}, {100.0f, 0}};
    for (auto [r, id] : cases) EXPECT_EQ(t.IdAt(r), id) << r;
}

TEST(WeightedRandomTable, RefusesDuplicatesAndWeightsNotAboveZero) {
    WeightedRandomTable t;
    EXPECT_TRUE(t.WeightedAdd(1, 30));
    EXPECT_FALSE(t.WeightedAdd(1, 70));  // the first weight stays
    EXPECT_FALSE(t.WeightedAdd(2, 0));
    EXPECT_FALSE(t.WeightedAdd(3, -5));
    EXPECT_EQ(t.WeightedCount(), 1);
    EXPECT_EQ(t.IdAt(29.9f), 1);
    EXPECT_EQ(t.IdAt(30.0f), 0);
}

TEST(WeightedRandomTable, ExcessTotalFallsToZero) {
    // Five ids of 20 each, one lost to a refused duplicate: about a fifth of the draws give 0.
    WeightedRandomTable t;
    for (int id : {10, 11, 12, 12, 13}) t.WeightedAdd(id, 20);
    engine::Random::Gameplay().Seed(7);
    std::map<int, int> seen;
    const int n = 20000;
    for (int i = 0; i < n; ++i) ++seen[t.WeightedPick(100.0f)];
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_NEAR(seen[0] / double(n), 0.2, 0.02);
    EXPECT_NEAR(seen[12] / double(n), 0.2, 0.02);
}

}  // namespace

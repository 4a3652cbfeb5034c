/*
 * Pins the generator's visible behaviour: exact draws for one seed, the bounds and spread of int
 * and float ranges, points in the unit circle, and the independence of the two shared generators.
 * The draws that are checked come from fixed seeds, so a statistical tolerance either holds on
 * each run or fails on each run.
 */
#include "platform/engine/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <set>
#include <vector>

namespace engine {
namespace {

// The draws of one seed, frozen: a change here changes every seeded battle and replay.
TEST(RandomTest, ASeedGivesTheSameDrawsEverywhere) {
    Random r(12345);
    std::vector<uint64_t> raw;
    for (int i = 0; i < 3; ++i) raw.push_back(r.Next());
    std::vector<int> ints;
    // All draws come from one stream, so the order of the loops and their counts are part of the
    // frozen values: the ints start after three raw draws, the floats after six ints.
    for (int i = 0; i < 6; ++i) ints.push_back(r.Range(0, 100));
    std::vector<float> floats;
    for (int i = 0; i < 3; ++i) floats.push_back(r.Range(-2.0f, 2.0f));

    EXPECT_EQ(raw,
              (std::vector<uint64_t>{0xBE6A36374160D49Bull, 0x214AAA0637A688C6ull, 0xF69D16DE9954D388ull}));
    EXPECT_EQ(ints, (std::vector<int>{4, 55, 1, 15, 29, 38}));
    EXPECT_EQ(floats, (std::vector<float>{1.64245248f, 1.12737703f, 0.148785591f}));

    r.Seed(12345);
    EXPECT_EQ(r.Next(), raw[0]);
}

TEST(RandomTest, IntegerRangeExcludesTheTop) {
    struct Case {
        int a, b;
        std::set<int> all;  // every value the draws must reach (and nothing else)
    };
    const std::vector<Case> cases = {
        {0, 1, {0}},
        {-3, 3, {-3, -2, -1, 0, 1, 2}},
        {5, 5, {5}},  // empty range gives a
        {7, 3, {7}},
    };
    Random r(1);
    for (const Case& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 500; ++i) seen.insert(r.Range(c.a, c.b));
        EXPECT_EQ(seen, c.all) << c.a << ".." << c.b;
    }
    for (int i = 0; i < 1000; ++i) {
        // The width of this range is 4294967295, which does not fit an int, so b - a must not be
        // computed as one.
        int v = r.Range(INT_MIN, INT_MAX);
        EXPECT_LT(v, INT_MAX);
    }
    // Even spread over a range that does not divide 2^32.
    std::vector<int> counts(6, 0);
    for (int i = 0; i < 60000; ++i) ++counts[static_cast<size_t>(r.Range(0, 6))];
    // 60000 draws over 6 values average 10000 each with a standard deviation near 91, so 400
    // leaves more than four deviations.
    for (int n : counts) EXPECT_NEAR(n, 10000, 400);
}

TEST(RandomTest, FloatDrawsIncludeBothEnds) {
    EXPECT_EQ(Random::UnitFromRaw(0), 0.0f);
    EXPECT_EQ(Random::UnitFromRaw(UINT64_MAX), 1.0f);
    // 2^63 gives 2^23 over 2^24 - 1, a little above one half. Dividing by 2^24 instead would keep
    // the top draw below 1.
    EXPECT_EQ(Random::UnitFromRaw(uint64_t{1} << 63), 8388608.0f / 16777215.0f);

    Random r(2);
    float low = 1, high = 0;
    for (int i = 0; i < 20000; ++i) {
        float v = r.Range(0.1f, 0.3f);
        ASSERT_GE(v, 0.1f);
        ASSERT_LE(v, 0.3f);
        float w = r.Range(3.0f, 1.0f);  // either order
        ASSERT_GE(w, 1.0f);
        ASSERT_LE(w, 3.0f);
        float u = r.Value();
        low = std::min(low, u);
        high = std::max(high, u);
    }
    EXPECT_LT(low, 0.001f);
    EXPECT_GT(high, 0.999f);
    EXPECT_EQ(r.Range(2.5f, 2.5f), 2.5f);

    float sumX = 0, sumY = 0, far = 0;
    for (int i = 0; i < 5000; ++i) {
        Vec2 p = r.InsideUnitCircle();
        // Summed in double, so float rounding cannot lift a point on the rim above 1.
        ASSERT_LE(static_cast<double>(p.x) * p.x + static_cast<double>(p.y) * p.y, 1.0);
        sumX += p.x;
        sumY += p.y;
        far = std::max(far, p.SqrLength());
    }
    EXPECT_NEAR(sumX / 5000, 0, 0.03);
    EXPECT_NEAR(sumY / 5000, 0, 0.03);
    EXPECT_GT(far, 0.99f);
}

TEST(RandomTest, CosmeticDrawsNeverShiftGameplay) {
    Random& gameplay = Random::Gameplay();
    Random& cosmetic = Random::Cosmetic();
    ASSERT_NE(&gameplay, &cosmetic);
    EXPECT_EQ(&gameplay, &Random::Gameplay());

    gameplay.Seed(77);
    std::vector<int> plain;
    for (int i = 0; i < 20; ++i) plain.push_back(gameplay.Range(0, 1000));

    gameplay.Seed(77);
    std::vector<int> withEffects;
    for (int i = 0; i < 20; ++i) {
        // 0, 1 or 2 cosmetic draws go before a gameplay draw; a shared stream would shift the
        // gameplay draws from the second one on.
        for (int k = 0; k < i % 3; ++k) cosmetic.InsideUnitCircle();
        withEffects.push_back(gameplay.Range(0, 1000));
    }
    EXPECT_EQ(plain, withEffects);
}

}  // namespace
}  // namespace engine

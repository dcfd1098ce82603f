/*
 * Checks the random generator for repeatable sequences, for whole numbers that stay in range and
 * spread evenly, and for fractions that come close to both 0 and 1.
 */
#include <gtest/gtest.h>

#include "platform/core/random.h"

TEST(Random, TheSameSeedGivesTheSameSequence) {
    platform::Random a(42), b(42), c(43);
    // One difference within the 100 draws is enough, since two seeds may agree on a single value.
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const uint32_t x = a.NextU32();
        EXPECT_EQ(x, b.NextU32());
        differs = differs || x != c.NextU32();
    }
    EXPECT_TRUE(differs);
}

TEST(Random, BelowStaysInRangeAndCoversItEvenly) {
    platform::Random random(7);
    int counts[6] = {};
    constexpr int kDraws = 60000;
    for (int i = 0; i < kDraws; ++i) {
        const int v = random.Below(6);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 6);
        ++counts[v];
    }
    // 10000 expected per face; 6 standard deviations (about 91 each) is far beyond chance.
    for (int n : counts) {
        EXPECT_NEAR(n, kDraws / 6, 550);
    }
    // A limit of zero or less gives 0.
    EXPECT_EQ(random.Below(0), 0);
    EXPECT_EQ(random.Below(-3), 0);
    EXPECT_EQ(random.Below(1), 0);
}

TEST(Random, Value01ReachesBothEnds) {
    platform::Random random(1);
    // Each starts at the opposite end, so the draws have to move both.
    float lowest = 1, highest = 0;
    for (int i = 0; i < 200000; ++i) {
        const float v = random.Value01();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    EXPECT_LT(lowest, 0.0001f);
    EXPECT_GT(highest, 0.9999f);
}

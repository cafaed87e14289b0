// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"

using engine::Random;

TEST(Random, TheSameSeedGivesTheSameSequence) {
    // The generator is shared state. Seeding it again restarts the sequence, so the floats are
    // compared for exact equality.
    Random::Seed(42);
    std::vector<float> first;
    for (int i = 0; i < 50; ++i) first.push_back(Random::Value());
    Random::Seed(42);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Random::Value(), first[static_cast<std::size_t>(i)]);
    Random::Seed(43);
    EXPECT_NE(Random::Value(), first[0]);
}

TEST(Random, RangesStayInsideAndEmptyRangesDoNotReachOutside) {
    // A fixed seed makes the draws repeat, so the count check below cannot fail by chance.
    Random::Seed(7);
    std::vector<int> seen(5, 0);
    for (int i = 0; i < 5000; ++i) {
        // With integers the upper end is left out; with floats both ends are allowed.
        const int pick = Random::Range(0, 5);
        ASSERT_GE(pick, 0);
        ASSERT_LT(pick, 5);
        ++seen[static_cast<std::size_t>(pick)];
        const float f = Random::Range(-2.0f, 3.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 3.0f);
    }
    for (int count : seen) EXPECT_GT(count, 800);  // uniform enough: each about 1000
    // An empty or reversed integer range gives its first argument.
    EXPECT_EQ(Random::Range(3, 3), 3);
    EXPECT_EQ(Random::Range(3, 1), 3);
    // With nothing to choose from, Index gives no value and Pick a null pointer.
    EXPECT_FALSE(Random::Index(0).has_value());
    std::vector<int> none;
    EXPECT_EQ(Random::Pick(std::span<int>(none)), nullptr);
}

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <set>
#include <vector>

#include "platform/time/Random.h"

// The draws are pinned: a seeded run (a replay, a bot's line) must see these numbers on every
// build and every C++ library, so a change here changes every recorded run.
TEST(Random, ASeedGivesTheSameDrawsOnEveryBuild) {
    Random random(1);
    std::vector<int> whole;
    for (int i = 0; i < 6; i++) whole.push_back(random.Range(0, 100));
    std::vector<float> real;
    for (int i = 0; i < 3; i++) real.push_back(random.Range(-1.0f, 1.0f));
    // std::mt19937(1) begins 1791095845, 4282876139, 3093770124, 4005303368, 491263, 550290313,
    // 1298508491, 4290846341 (drawn again: past the last whole run of 2^24 + 1), 630311759.
    EXPECT_EQ(whole, (std::vector<int>{45, 39, 24, 68, 63, 13}));
    EXPECT_EQ(real, (std::vector<float>{-0x1.a5582p-3f, 0x1.1cb2ap-3f, -0x1.f58f8p-4f}));
}

TEST(Random, WholeNumbersStayWithinTheirRangeWithTheUpperBoundLeftOut) {
    const struct {
        int min, maxExclusive;
        std::set<int> all;  // every value that may come out
    } cases[] = {
        {0, 2, {0, 1}}, {-3, 0, {-3, -2, -1}},
        {5, 6, {5}},    {7, 7, {7}},  // an empty range gives its lower bound
        {9, 2, {9}},
    };
    for (const auto& c : cases) {
        Random random(3);
        std::set<int> seen;
        for (int i = 0; i < 200; i++) seen.insert(random.Range(c.min, c.maxExclusive));
        EXPECT_EQ(seen, c.all) << c.min << " .. " << c.maxExclusive;
    }
    // The widest range overflows nothing (the sanitizers watch) and reaches both halves.
    Random random(4);
    bool negative = false, positive = false;
    for (int i = 0; i < 64; i++) {
        const int v = random.Range(INT_MIN, INT_MAX);
        EXPECT_LT(v, INT_MAX);
        (v < 0 ? negative : positive) = true;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(Random, RealNumbersLieOnAnEvenGridOverTheClosedRangeInEitherOrder) {
    // The grid has 2^24 + 1 points over the range; the engine's outputs that land on its ends
    // are found by drawing with a twin engine.
    Random random(11);
    for (int i = 0; i < 1000; i++) {
        const float v = random.Range(2.0f, -2.0f);
        EXPECT_GE(v, -2.0f);
        EXPECT_LE(v, 2.0f);
    }
    EXPECT_EQ(random.Range(3.5f, 3.5f), 3.5f);
    // Rejection keeps the grid even: engine outputs from 2^32 - (2^32 mod (2^24 + 1)) up are
    // drawn again, and output k mod (2^24 + 1) lands on grid point k, so an output of 0 is the
    // lower bound and 2^24 the upper one.
    std::mt19937 engine(11);
    const uint64_t first = engine();
    Random twin(11);
    const float drawn = twin.Range(0.0f, 1.0f);
    EXPECT_EQ(drawn, static_cast<float>(first % ((1u << 24) + 1)) / static_cast<float>(1u << 24));
}

TEST(Random, TheStateHashFollowsTheDrawsWithoutTakingAny) {
    Random a(5), b(5);
    EXPECT_EQ(a.StateHash(), b.StateHash());
    const uint64_t before = a.StateHash();
    EXPECT_EQ(a.StateHash(), before);  // asking takes no draw
    a.Range(0, 10);
    EXPECT_NE(a.StateHash(), before);
    b.Range(0, 10);
    EXPECT_EQ(a.StateHash(), b.StateHash());
}

/*
 * Fixes the exact text that values and filled placeholders turn into, and the bounds and
 * repeatability of random draws. Both Random tests seed the shared generator first, so their
 * results do not hang on what ran before.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/Text.h"

using namespace engine;

TEST(Text, ValuesPrintAsTheLogPrintsThem) {
    struct Case {
        std::string got, want;
    } cases[] = {
        {ToText(true), "True"}, {ToText(false), "False"}, {ToText(10), "10"},
        {ToText(-3), "-3"},     {ToText(0.5f), "0.5"},    {ToText(2.0f), "2"},
        {ToText(0.1f), "0.1"},  {ToText(-0.0f), "0"},     {ToText(glm::vec3(1, 0.25f, -2)), "(1, 0.25, -2)"},
    };
    for (auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(Text, FormatFillsNumberedPlaceholdersInOrder) {
    EXPECT_EQ(Format("Interstitial ad paid {0} {1}.", 120LL, "USD"), "Interstitial ad paid 120 USD.");
    // The values 1 and 2 have the indexes 0 and 1, so {1} gives 2 and {0} gives 1.
    EXPECT_EQ(Format("{1}-{0}-{2}", 1, 2), "2-1-{2}");  // a placeholder with no value stays as written
}

TEST(Random, IntegerDrawExcludesTheUpperEndFloatDrawIncludesBoth) {
    Random::Seed(7);
    bool sawLow = false, sawHigh = false;
    // With three possible integers, 2000 draws practically cannot miss 3 or 5.
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(3, 6);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 6);
        sawLow |= v == 3;
        sawHigh |= v == 5;
        float f = Random::Range(2.0f, 4.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 4.0f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // Equal ends leave an integer range empty, yet the draw returns that end.
    EXPECT_EQ(Random::Range(4, 4), 4);
    EXPECT_EQ(Random::Range(1.5f, 1.5f), 1.5f);
}

TEST(Random, SameSeedSameSequence) {
    Random::Seed(42);
    int a = Random::Range(0, 1000000);
    float b = Random::Range(0.0f, 1.0f);
    // Seeding again restarts integer and float draws alike, provided they are repeated in the same
    // order.
    Random::Seed(42);
    EXPECT_EQ(Random::Range(0, 1000000), a);
    EXPECT_EQ(Random::Range(0.0f, 1.0f), b);
}

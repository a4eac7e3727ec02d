// The game's random numbers: the same seed replays the same sequence, and ranges hold their
// bounds (integers exclude the maximum, floats include both ends).
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// Both tests reseed the shared generator through a static call before drawing, so their results do
// not depend on what ran earlier. One compares 50-draw sequences from equal and from different
// seeds. The other draws 2000 times from each range, checks the bounds, and for integers also
// checks coverage.
TEST(Random, SameSeedGivesTheSameSequence) {
    auto draw = [](std::uint64_t seed) {
        engine::Random::Seed(seed);
        std::vector<int> values;
        for (int i = 0; i < 50; ++i)
            values.push_back(engine::Random::Range(0, 1000));
        return values;
    };
    EXPECT_EQ(draw(7), draw(7));
    EXPECT_NE(draw(7), draw(8));
}

TEST(Random, RangesKeepTheirBounds) {
    struct Case {
        int min, max;
    };
    engine::Random::Seed(1);
    for (const Case c : {Case{0, 1}, Case{0, 29}, Case{-5, 5}, Case{3, 4}}) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int value = engine::Random::Range(c.min, c.max);
            ASSERT_GE(value, c.min);
            ASSERT_LT(value, c.max);
            seen.insert(value);
        }
        // The bounds were asserted on each draw, so a count equal to the width proves full
        // coverage: {-5, 5} must yield ten distinct values, -5 to 4.
        EXPECT_EQ(static_cast<int>(seen.size()), c.max - c.min) << "every value of [" << c.min << ", " << c.max << ")";
    }
    EXPECT_EQ(engine::Random::Range(4, 4), 4) << "an empty range gives its minimum";
    // Reversed ends are not swapped: the first argument comes back.
    EXPECT_EQ(engine::Random::Range(9, 2), 9);
    for (int i = 0; i < 2000; ++i) {
        const float value = engine::Random::Range(-1.5f, 2.5f);
        ASSERT_GE(value, -1.5f);
        ASSERT_LE(value, 2.5f);
    }
}

}  // namespace

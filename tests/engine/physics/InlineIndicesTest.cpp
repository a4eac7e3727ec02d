// A list of indices across the point where it moves from inside the object to the heap and
// back: every index survives both ways, writes through the list land in whichever array holds
// it at the time, and clearing from either state starts afresh.
#include "engine/physics/InlineIndices.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

template <typename List>
std::vector<std::uint32_t> Contents(const List& blocks) {
    return {blocks.data(), blocks.data() + blocks.size()};
}

template <size_t N>
void CheckAcrossTheMove() {
    constexpr auto kInline = engine::InlineIndices<N>::kInline;
    engine::InlineIndices<N> blocks;
    std::vector<std::uint32_t> expected;
    EXPECT_TRUE(blocks.empty());
    // Up past the inline room and down to nothing again, twice (the second time after the heap
    // array has been used and cleared), renumbering every block on the way as Compact does.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::uint32_t b = 0; b < 3 * kInline; ++b) {
            blocks.push_back(100 * pass + b);
            expected.push_back(100 * pass + b);
            ASSERT_EQ(Contents(blocks), expected) << "after pushing " << b << ", pass " << pass;
            ASSERT_EQ(blocks.back(), expected.back());
        }
        for (size_t i = 0; i < blocks.size(); ++i) {
            blocks[i] += 1000;
            expected[i] += 1000;
        }
        while (!expected.empty()) {
            ASSERT_EQ(Contents(blocks), expected) << expected.size() << " left, pass " << pass;
            ASSERT_EQ(blocks.back(), expected.back());
            blocks.pop_back();
            expected.pop_back();
            if (expected.size() == kInline - 1) {
                // Back inside the slot: a write now must not go to the old heap array.
                blocks[0] = 7;
                expected[0] = 7;
            }
        }
        EXPECT_TRUE(blocks.empty());
    }
    // Cleared while on the heap and while inside.
    for (const size_t filled : {3 * kInline, kInline}) {
        for (std::uint32_t b = 0; b < filled; ++b)
            blocks.push_back(b);
        blocks.clear();
        EXPECT_TRUE(blocks.empty()) << filled;
        blocks.push_back(42);
        EXPECT_EQ(Contents(blocks), std::vector<std::uint32_t>{42}) << "after clearing " << filled;
        blocks.pop_back();
    }
}

TEST(PhysicsInlineIndices, KeepsEveryIndexAcrossTheMoveToTheHeapAndBack) {
    CheckAcrossTheMove<7>();  // a slot's blocks
    CheckAcrossTheMove<4>();  // an item's entries
    CheckAcrossTheMove<1>();
}

}  // namespace

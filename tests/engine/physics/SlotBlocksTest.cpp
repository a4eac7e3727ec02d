// A slot's block list across the point where it moves from inside the slot to the heap and
// back: every block number survives both ways, and writes through the list land in whichever
// array holds it at the time.
#include "engine/physics/SlotBlocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

std::vector<std::uint32_t> Contents(const engine::SlotBlocks& blocks) {
    return {blocks.data(), blocks.data() + blocks.size()};
}

TEST(PhysicsSlotBlocks, KeepsEveryBlockAcrossTheMoveToTheHeapAndBack) {
    constexpr auto kInline = engine::SlotBlocks::kInline;
    engine::SlotBlocks blocks;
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
}

}  // namespace

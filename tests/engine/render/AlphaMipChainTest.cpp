// Mip levels of alpha textures: sizes halve down to 1 × 1, every texel is the rounded mean of
// its block above, and a thin texture averages along its long side only.
#include "engine/render/AlphaMipChain.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace {

using engine::AlphaMipChain;

TEST(AlphaMipChain, SizesHalveDownToOneTexel) {
    struct Case {
        int width, height;
        std::vector<std::pair<int, int>> sizes;
    };
    const Case cases[] = {
        {1, 1, {}},
        {2, 2, {{1, 1}}},
        {8, 2, {{4, 1}, {2, 1}, {1, 1}}},
        {1, 4, {{1, 2}, {1, 1}}},
        {512, 256, {{256, 128}, {128, 64}, {64, 32}, {32, 16}, {16, 8}, {8, 4}, {4, 2}, {2, 1}, {1, 1}}},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> pixels(static_cast<std::size_t>(c.width) * c.height, 7);
        const auto levels = AlphaMipChain(c.width, c.height, pixels.data());
        ASSERT_EQ(levels.size(), c.sizes.size()) << c.width << "x" << c.height;
        for (std::size_t i = 0; i < levels.size(); ++i) {
            EXPECT_EQ(levels[i].width, c.sizes[i].first) << c.width << "x" << c.height << " level " << i + 1;
            EXPECT_EQ(levels[i].height, c.sizes[i].second) << c.width << "x" << c.height << " level " << i + 1;
            ASSERT_EQ(levels[i].texels.size(), static_cast<std::size_t>(levels[i].width) * levels[i].height);
            for (std::uint8_t texel : levels[i].texels)
                EXPECT_EQ(texel, 7) << "a flat texture stays flat";
        }
    }
}

TEST(AlphaMipChain, EachTexelIsTheRoundedMeanOfItsBlock) {
    // 4 × 2, rows first: the left block averages 10, 20, 30, 41 = 25.25 -> 25; the right block
    // 0, 255, 255, 255 = 191.25 -> 191.
    const std::vector<std::uint8_t> pixels{10, 20, 0, 255, 30, 41, 255, 255};
    const auto levels = AlphaMipChain(4, 2, pixels.data());
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].texels, (std::vector<std::uint8_t>{25, 191}));
    // 2 × 1 -> 1 × 1: (25 + 191) / 2 = 108, each counted twice in the clamped block.
    EXPECT_EQ(levels[1].texels, (std::vector<std::uint8_t>{108}));
    // Halves round up, as a filter of the driver would: 0, 0, 0, 2 -> 0.5 -> 1.
    const std::vector<std::uint8_t> faint{0, 0, 0, 2};
    EXPECT_EQ(AlphaMipChain(2, 2, faint.data())[0].texels, (std::vector<std::uint8_t>{1}));
}

TEST(AlphaMipChain, ThinTexturesAverageAlongTheirLength) {
    const std::vector<std::uint8_t> column{0, 100, 200, 255};  // 1 wide, 4 tall
    const auto levels = AlphaMipChain(1, 4, column.data());
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].texels, (std::vector<std::uint8_t>{50, 228}));  // 50, 227.5 -> 228
    EXPECT_EQ(levels[1].texels, (std::vector<std::uint8_t>{139}));      // 139
}

TEST(AlphaMipChain, NoTextureGivesNoLevels) {
    const std::uint8_t texel = 1;
    EXPECT_TRUE(AlphaMipChain(0, 4, &texel).empty());
    EXPECT_TRUE(AlphaMipChain(4, -1, &texel).empty());
    EXPECT_TRUE(AlphaMipChain(4, 4, nullptr).empty());
}

}  // namespace

// Box-filtered mip levels of an alpha texture.
#include "engine/render/AlphaMipChain.h"

#include <algorithm>

namespace engine {

std::vector<AlphaLevel> AlphaMipChain(int width, int height, const std::uint8_t* pixels) {
    std::vector<AlphaLevel> levels;
    if (width <= 0 || height <= 0 || !pixels)
        return levels;
    const std::uint8_t* source = pixels;
    int sourceWidth = width, sourceHeight = height;
    // Each side halves, rounding down, until both are 1: 5 × 3 gives 2 × 1, then 1 × 1.
    while (sourceWidth > 1 || sourceHeight > 1) {
        AlphaLevel level;
        level.width = std::max(1, sourceWidth / 2);
        level.height = std::max(1, sourceHeight / 2);
        level.texels.resize(static_cast<std::size_t>(level.width) * level.height);
        for (int y = 0; y < level.height; ++y)
            for (int x = 0; x < level.width; ++x) {
                const int x0 = 2 * x, y0 = 2 * y;
                // The clamp matters once a side is 1: both samples then fall on the same texel, so
                // the sum still has four terms. An odd side drops its last row or column.
                const int x1 = std::min(x0 + 1, sourceWidth - 1), y1 = std::min(y0 + 1, sourceHeight - 1);
                const int sum = source[y0 * sourceWidth + x0] + source[y0 * sourceWidth + x1] +
                                source[y1 * sourceWidth + x0] + source[y1 * sourceWidth + x1];
                // Adding 2 rounds to nearest, and the largest sum, 1020, still gives 255.
                level.texels[static_cast<std::size_t>(y) * level.width + x] = static_cast<std::uint8_t>((sum + 2) / 4);
            }
        levels.push_back(std::move(level));
        // Taken from the stored level, since `level` has been moved from and ends with this pass.
        source = levels.back().texels.data();
        sourceWidth = levels.back().width;
        sourceHeight = levels.back().height;
    }
    return levels;
}

}  // namespace engine

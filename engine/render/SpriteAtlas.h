// The sprite shapes rasterised on the CPU into one alpha atlas on first use; the GL renderer
// uploads Pixels(), the UI painter reads the rectangles and slice borders (headless too).
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

#include <cstdint>
#include <vector>

namespace engine {

struct SpriteRegion {
    Vec2 uvMin, uvMax;   // texture rows grow downwards: uvMin is the top-left texel
    float borderTexels;  // nine-slice border; 0 for sprites that simply stretch
};

class SpriteAtlas {
public:
    static constexpr int kCell = 128;  // texels per sprite side
    static constexpr int kWidth = 4 * kCell;
    static constexpr int kHeight = 2 * kCell;

    static const SpriteAtlas& Get();

    const SpriteRegion& Region(Sprite sprite) const { return regions[static_cast<int>(sprite)]; }
    const std::vector<std::uint8_t>& Pixels() const { return pixels; }  // kWidth × kHeight alpha

private:
    SpriteAtlas();
    template <typename Coverage>
    void Paint(Sprite sprite, float border, Coverage coverage);

    std::vector<std::uint8_t> pixels;
    SpriteRegion regions[kSpriteCount];
};

}  // namespace engine

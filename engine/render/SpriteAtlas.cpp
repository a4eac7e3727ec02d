// Rasterises the sprite shapes with signed distances, so edges are anti-aliased at any scale.
#include "engine/render/SpriteAtlas.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float Coverage(float signedDistance) {
    return std::clamp(0.5f - signedDistance, 0.f, 1.f);
}

// Distance to a rounded box centred at the origin with half extents `half` and corner radius r.
float RoundedBoxDistance(Vec2 p, Vec2 half, float r) {
    const Vec2 q = glm::abs(p) - half + Vec2(r);
    return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.f) - r;
}

// Distance to the triangle a, b, c (negative inside).
float TriangleDistance(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    auto edge = [&](Vec2 from, Vec2 to) {
        const Vec2 e = to - from, w = p - from;
        const Vec2 nearest = from + e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.f, 1.f);
        return std::pair(glm::length(p - nearest), e.x * w.y - e.y * w.x);
    };
    const auto [d0, s0] = edge(a, b);
    const auto [d1, s1] = edge(b, c);
    const auto [d2, s2] = edge(c, a);
    const float distance = std::min({d0, d1, d2});
    const bool inside = (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
    return inside ? -distance : distance;
}

}  // namespace

const SpriteAtlas& SpriteAtlas::Get() {
    static const SpriteAtlas atlas;
    return atlas;
}

template <typename CoverageAt>
void SpriteAtlas::Paint(Sprite sprite, float border, CoverageAt coverage) {
    const int index = static_cast<int>(sprite);
    const int cellX = (index % 4) * kCell, cellY = (index / 4) * kCell;
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x) {
            // Centred coordinates with y up, in texels.
            const Vec2 p(x + 0.5f - kCell / 2.f, kCell / 2.f - (y + 0.5f));
            const float alpha = std::clamp(coverage(p), 0.f, 1.f);
            pixels[(cellY + y) * kWidth + cellX + x] = static_cast<std::uint8_t>(std::lround(alpha * 255));
        }
    // Half a texel in, so bilinear filtering never reads the neighbouring cell.
    regions[index].uvMin = {(cellX + 0.5f) / kWidth, (cellY + 0.5f) / kHeight};
    regions[index].uvMax = {(cellX + kCell - 0.5f) / kWidth, (cellY + kCell - 0.5f) / kHeight};
    regions[index].borderTexels = border;
}

SpriteAtlas::SpriteAtlas() : pixels(kWidth * kHeight, 0) {
    const float half = kCell / 2.f;
    Paint(Sprite::Rectangle, 0, [](Vec2) { return 1.f; });
    Paint(Sprite::RoundedRectangle, 40, [&](Vec2 p) { return Coverage(RoundedBoxDistance(p, Vec2(half - 1), 36)); });
    Paint(Sprite::Circle, 0, [&](Vec2 p) { return Coverage(glm::length(p) - (half - 1)); });
    Paint(Sprite::Ring, 0, [&](Vec2 p) {
        const float r = glm::length(p);
        return Coverage(std::max(r - (half - 1), (half - 15) - r));
    });
    Paint(Sprite::Arrow, 0, [&](Vec2 p) {
        const float shaft = RoundedBoxDistance(p - Vec2(-22, 0), Vec2(34, 13), 4);
        const float head = TriangleDistance(p, {2, 50}, {58, 0}, {2, -50});
        return Coverage(std::min(shaft, head));
    });
    Paint(Sprite::SoftShadow, 60, [&](Vec2 p) {
        // A rounded box blurred over 28 texels: a smooth fall-off from its edge outwards.
        const float d = RoundedBoxDistance(p, Vec2(half - 30), 20);
        const float t = std::clamp((d + 14) / 28, 0.f, 1.f);
        return 1 - t * t * (3 - 2 * t);
    });
}

}  // namespace engine

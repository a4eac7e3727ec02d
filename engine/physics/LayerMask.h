// A set of the 32 object layers (GameObject::layer), used by movers and queries to choose what
// they collide with.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace engine {

struct LayerMask {
    static constexpr int kLayerCount = 32;

    std::uint32_t bits = ~0u;

    static constexpr LayerMask Everything() { return LayerMask{~0u}; }
    static constexpr LayerMask Nothing() { return LayerMask{0u}; }
    static constexpr LayerMask Of(std::initializer_list<int> layers) {
        LayerMask mask = Nothing();
        for (int layer : layers)
            mask = mask.With(layer);
        return mask;
    }

    // Layers outside [0, 31] are in no mask.
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < kLayerCount && (bits >> layer & 1u) != 0; }
    constexpr LayerMask With(int layer) const {
        return layer >= 0 && layer < kLayerCount ? LayerMask{bits | 1u << layer} : *this;
    }
    constexpr LayerMask Without(int layer) const {
        return layer >= 0 && layer < kLayerCount ? LayerMask{bits & ~(1u << layer)} : *this;
    }
    constexpr bool IsEverything() const { return bits == ~0u; }

    friend constexpr bool operator==(LayerMask a, LayerMask b) { return a.bits == b.bits; }
};

}  // namespace engine

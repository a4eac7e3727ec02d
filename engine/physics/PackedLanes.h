// For every mask of a few lanes, the set lanes packed to the front and how many there are: lets
// a query append what passed a test with a store or two instead of a branch per lane.
#pragma once

#include <cstdint>

namespace engine::broadphase_detail {

template <int Width>
struct PackedLanes {
    alignas(4 * Width) std::int32_t lanes[1 << Width][Width];
    std::uint8_t count[1 << Width];
    constexpr PackedLanes() : lanes{}, count{} {
        for (int mask = 0; mask < (1 << Width); ++mask) {
            int n = 0;
            for (int lane = 0; lane < Width; ++lane)
                if (mask >> lane & 1)
                    lanes[mask][n++] = lane;
            count[mask] = static_cast<std::uint8_t>(n);
        }
    }
};
inline constexpr PackedLanes<4> kPackedLanes4{};
inline constexpr PackedLanes<8> kPackedLanes8{};  // 8 KB, for the AVX2 paths

}  // namespace engine::broadphase_detail

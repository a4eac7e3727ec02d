// For every mask of a few lanes, the set lanes packed to the front and how many there are: lets
// a query append what passed a test with a store or two instead of a branch per lane.
#pragma once

#include <cstdint>

namespace engine::broadphase_detail {

// Lane: the type a packed lane is kept as (what the lanes' load widens from).
template <int Width, typename Lane>
struct PackedLanes {
    alignas(sizeof(Lane) * Width) Lane lanes[1 << Width][Width];
    std::uint8_t count[1 << Width];
    constexpr PackedLanes() : lanes{}, count{} {
        for (int mask = 0; mask < (1 << Width); ++mask) {
            int n = 0;
            for (int lane = 0; lane < Width; ++lane)
                if (mask >> lane & 1)
                    lanes[mask][n++] = static_cast<Lane>(lane);
            count[mask] = static_cast<std::uint8_t>(n);
        }
    }
};
inline constexpr PackedLanes<4, std::int32_t> kPackedLanes4{};
// 2 KB, for the AVX2 paths: a mask's lanes as bytes, widened by the load that reads them.
inline constexpr PackedLanes<8, std::uint8_t> kPackedLanes8{};

}  // namespace engine::broadphase_detail

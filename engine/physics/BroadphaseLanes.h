// Eight grid entries side by side, one array per coordinate, and the lane tests the grid runs
// on them: eight boxes at a time, without a branch (SSE2 where there is one).
#pragma once

#include "engine/physics/Aabb.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

struct BroadphaseLanes {
    static constexpr int kLanes = 8;

    float minX[kLanes], maxX[kLanes], minY[kLanes], maxY[kLanes], minZ[kLanes], maxZ[kLanes];
    std::int32_t firstX[kLanes], firstZ[kLanes];  // the item's first cell, for the once-only rule
    std::int32_t id[kLanes];
    std::uint32_t tag[kLanes];

    void Write(int lane, const Aabb& bounds, std::int32_t cellX, std::int32_t cellZ, std::int32_t item,
               std::uint32_t itemTag);
    void CopyLane(int to, const BroadphaseLanes& from, int lane);
    Aabb BoundsOf(int lane) const {
        return {{minX[lane], minY[lane], minZ[lane]}, {maxX[lane], maxY[lane], maxZ[lane]}};
    }

    // Bit i set for lane i. Home: the cell (x, z) is the item's first within the query.
    unsigned HomeMask(std::int32_t x, std::int32_t z, bool firstColumn, bool firstRow) const;
    unsigned BoxMask(const Aabb& region) const;
    unsigned SphereMask(Vec3 centre, float radius2) const;
};

// The tests run inside every query's inner loop, so they live here to be inlined.
#if defined(__SSE2__)

inline unsigned BroadphaseLanes::HomeMask(std::int32_t x, std::int32_t z, bool firstColumn, bool firstRow) const {
    // An item's home along x is its first cell, or the query's first column if it starts before.
    const __m128i cellX = _mm_set1_epi32(x), nextX = _mm_set1_epi32(x + 1);
    const __m128i cellZ = _mm_set1_epi32(z), nextZ = _mm_set1_epi32(z + 1);
    unsigned bits = 0;
    for (int half = 0; half < kLanes; half += 4) {
        const __m128i fx = _mm_loadu_si128(reinterpret_cast<const __m128i*>(firstX + half));
        const __m128i fz = _mm_loadu_si128(reinterpret_cast<const __m128i*>(firstZ + half));
        const __m128i homeX = firstColumn ? _mm_cmplt_epi32(fx, nextX) : _mm_cmpeq_epi32(fx, cellX);
        const __m128i homeZ = firstRow ? _mm_cmplt_epi32(fz, nextZ) : _mm_cmpeq_epi32(fz, cellZ);
        bits |= static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(_mm_and_si128(homeX, homeZ)))) << half;
    }
    return bits;
}

inline unsigned BroadphaseLanes::BoxMask(const Aabb& region) const {
    unsigned bits = 0;
    for (int half = 0; half < kLanes; half += 4) {
        const auto axis = [&](const float* low, const float* high, float regionLow, float regionHigh) {
            return _mm_and_ps(_mm_cmple_ps(_mm_loadu_ps(low + half), _mm_set1_ps(regionHigh)),
                              _mm_cmpge_ps(_mm_loadu_ps(high + half), _mm_set1_ps(regionLow)));
        };
        const __m128 overlap = _mm_and_ps(_mm_and_ps(axis(minX, maxX, region.min.x, region.max.x),
                                                     axis(minY, maxY, region.min.y, region.max.y)),
                                          axis(minZ, maxZ, region.min.z, region.max.z));
        bits |= static_cast<unsigned>(_mm_movemask_ps(overlap)) << half;
    }
    return bits;
}

inline unsigned BroadphaseLanes::SphereMask(Vec3 centre, float radius2) const {
    unsigned bits = 0;
    const __m128 zero = _mm_setzero_ps();
    for (int half = 0; half < kLanes; half += 4) {
        const auto outside = [&](const float* low, const float* high, float c) {
            const __m128 centreLane = _mm_set1_ps(c);
            const __m128 excess = _mm_max_ps(_mm_sub_ps(_mm_loadu_ps(low + half), centreLane),
                                             _mm_sub_ps(centreLane, _mm_loadu_ps(high + half)));
            const __m128 positive = _mm_max_ps(excess, zero);
            return _mm_mul_ps(positive, positive);
        };
        const __m128 squared = _mm_add_ps(_mm_add_ps(outside(minX, maxX, centre.x),
                                                     outside(minY, maxY, centre.y)),
                                          outside(minZ, maxZ, centre.z));
        bits |= static_cast<unsigned>(_mm_movemask_ps(_mm_cmple_ps(squared, _mm_set1_ps(radius2)))) << half;
    }
    return bits;
}

#else

inline unsigned BroadphaseLanes::HomeMask(std::int32_t x, std::int32_t z, bool firstColumn, bool firstRow) const {
    unsigned bits = 0;
    for (int lane = 0; lane < kLanes; ++lane) {
        const bool homeX = firstColumn ? firstX[lane] <= x : firstX[lane] == x;
        const bool homeZ = firstRow ? firstZ[lane] <= z : firstZ[lane] == z;
        bits |= static_cast<unsigned>(homeX & homeZ) << lane;
    }
    return bits;
}

inline unsigned BroadphaseLanes::BoxMask(const Aabb& region) const {
    unsigned bits = 0;
    for (int lane = 0; lane < kLanes; ++lane) {
        const bool overlap = (minX[lane] <= region.max.x) & (maxX[lane] >= region.min.x) &
                             (minY[lane] <= region.max.y) & (maxY[lane] >= region.min.y) &
                             (minZ[lane] <= region.max.z) & (maxZ[lane] >= region.min.z);
        bits |= static_cast<unsigned>(overlap) << lane;
    }
    return bits;
}

inline unsigned BroadphaseLanes::SphereMask(Vec3 centre, float radius2) const {
    unsigned bits = 0;
    for (int lane = 0; lane < kLanes; ++lane) {
        bits |= static_cast<unsigned>(BoundsOf(lane).SquaredDistance(centre) <= radius2) << lane;
    }
    return bits;
}

#endif

}  // namespace engine

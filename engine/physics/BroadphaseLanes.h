// Eight grid entries side by side, one array per coordinate, and the lane tests the grid runs
// on them: eight at a time, without a branch (SSE2 where there is one). An entry may carry its
// exact oriented box, so that sphere queries settle box colliders right here.
#pragma once

#include "engine/physics/Aabb.h"
#include "engine/physics/OrientedBox.h"

#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

struct BroadphaseLanes {
    static constexpr int kLanes = 8;

    // In the order a sphere query reads them: the exact box first, the bounds (needed only for
    // entries without a box, and by box queries) last.
    // The exact box, where the entry has one (isBox -1): centre, axes (row-major, axis k's
    // component j at [k * 3 + j]) and half extents.
    float boxCentre[3][kLanes];
    float boxAxis[9][kLanes];
    float boxHalf[3][kLanes];
    std::int32_t isBox[kLanes];
    std::int32_t firstX[kLanes], firstZ[kLanes];  // the item's first cell, for the once-only rule
    std::uint32_t tag[kLanes];
    std::int32_t id[kLanes];
    float minX[kLanes], maxX[kLanes], minY[kLanes], maxY[kLanes], minZ[kLanes], maxZ[kLanes];

    void Write(int lane, const Aabb& bounds, std::int32_t cellX, std::int32_t cellZ, std::int32_t item,
               std::uint32_t itemTag, const OrientedBox* box);
    void CopyLane(int to, const BroadphaseLanes& from, int lane);
    Aabb BoundsOf(int lane) const {
        return {{minX[lane], minY[lane], minZ[lane]}, {maxX[lane], maxY[lane], maxZ[lane]}};
    }

    // Bit i set for lane i. Home: the cell (x, z) is the item's first within the query.
    unsigned HomeMask(std::int32_t x, std::int32_t z, bool firstColumn, bool firstRow) const;
    unsigned BoxMask(const Aabb& region) const;
    unsigned SphereMask(Vec3 centre, float radius2) const;
    // Lanes whose exact box touches the sphere (only lanes that have a box can be set).
    unsigned OrientedSphereMask(Vec3 centre, float radius2) const;
    unsigned ExactLanes() const;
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
        const __m128 overlap = _mm_and_ps(
            _mm_and_ps(axis(minX, maxX, region.min.x, region.max.x), axis(minY, maxY, region.min.y, region.max.y)),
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
        const __m128 squared = _mm_add_ps(_mm_add_ps(outside(minX, maxX, centre.x), outside(minY, maxY, centre.y)),
                                          outside(minZ, maxZ, centre.z));
        bits |= static_cast<unsigned>(_mm_movemask_ps(_mm_cmple_ps(squared, _mm_set1_ps(radius2)))) << half;
    }
    return bits;
}

inline unsigned BroadphaseLanes::OrientedSphereMask(Vec3 centre, float radius2) const {
    unsigned bits = 0;
    const __m128 zero = _mm_setzero_ps();
    const __m128 signBit = _mm_set1_ps(-0.f);
    for (int half = 0; half < kLanes; half += 4) {
        const __m128 dx = _mm_sub_ps(_mm_set1_ps(centre.x), _mm_loadu_ps(boxCentre[0] + half));
        const __m128 dy = _mm_sub_ps(_mm_set1_ps(centre.y), _mm_loadu_ps(boxCentre[1] + half));
        const __m128 dz = _mm_sub_ps(_mm_set1_ps(centre.z), _mm_loadu_ps(boxCentre[2] + half));
        __m128 squared = zero;
        for (int k = 0; k < 3; ++k) {
            const __m128 along = _mm_add_ps(_mm_add_ps(_mm_mul_ps(dx, _mm_loadu_ps(boxAxis[k * 3] + half)),
                                                       _mm_mul_ps(dy, _mm_loadu_ps(boxAxis[k * 3 + 1] + half))),
                                            _mm_mul_ps(dz, _mm_loadu_ps(boxAxis[k * 3 + 2] + half)));
            const __m128 excess =
                _mm_max_ps(_mm_sub_ps(_mm_andnot_ps(signBit, along), _mm_loadu_ps(boxHalf[k] + half)), zero);
            squared = _mm_add_ps(squared, _mm_mul_ps(excess, excess));
        }
        const __m128 box = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(isBox + half)));
        bits |= static_cast<unsigned>(_mm_movemask_ps(_mm_and_ps(box, _mm_cmple_ps(squared, _mm_set1_ps(radius2)))))
                << half;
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

inline unsigned BroadphaseLanes::OrientedSphereMask(Vec3 centre, float radius2) const {
    unsigned bits = 0;
    for (int lane = 0; lane < kLanes; ++lane) {
        if (!isBox[lane])
            continue;
        float squared = 0;
        for (int k = 0; k < 3; ++k) {
            const float along = (centre.x - boxCentre[0][lane]) * boxAxis[k * 3][lane] +
                                (centre.y - boxCentre[1][lane]) * boxAxis[k * 3 + 1][lane] +
                                (centre.z - boxCentre[2][lane]) * boxAxis[k * 3 + 2][lane];
            const float excess = std::abs(along) - boxHalf[k][lane];
            squared += excess > 0 ? excess * excess : 0.f;
        }
        bits |= static_cast<unsigned>(squared <= radius2) << lane;
    }
    return bits;
}

#endif

inline unsigned BroadphaseLanes::ExactLanes() const {
#if defined(__SSE2__)
    const __m128 low = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(isBox)));
    const __m128 high = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(isBox + 4)));
    return static_cast<unsigned>(_mm_movemask_ps(low)) | static_cast<unsigned>(_mm_movemask_ps(high)) << 4;
#else
    unsigned bits = 0;
    for (int lane = 0; lane < kLanes; ++lane)
        bits |= static_cast<unsigned>(isBox[lane] != 0) << lane;
    return bits;
#endif
}

}  // namespace engine

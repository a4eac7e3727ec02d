// Eight grid entries in one cache line: each entry's bounds over x and z in its cell's own
// frame, as 16-bit steps of 1/1024 cell rounded outwards, and the test a query runs on them,
// eight at a time without a branch (SSE2 where there is one). A query scans these lines and
// nothing else; the exact box and the id of an entry live apart, read for candidates only.
//
// The once-only rule is in the numbers: an entry whose item starts in an earlier column has
// minX < 0 (its cell's frame starts at the cell's edge), one whose item starts in an earlier
// row has minZ < 0.
#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

struct alignas(64) BroadphaseLanes {
    static constexpr int kLanes = 8;
    static constexpr int kSteps = 1024;  // per cell edge

    // A query's rectangle in one cell's frame, in the same steps, and which entries it may
    // report there: in any column but the query's first, only items that start in it
    // (homeX 0: minX >= 0); in the first every item (homeX INT16_MIN). The same for rows.
    // Values in the 16-bit range; kept broadcast, ready for the test.
    struct Window {
#if defined(__SSE2__)
        __m128i minX, maxX, minZ, maxZ, homeX, homeZ;
        void SetX(int low, int high, int home) {
            minX = _mm_set1_epi16(static_cast<short>(low));
            maxX = _mm_set1_epi16(static_cast<short>(high));
            homeX = _mm_set1_epi16(static_cast<short>(home));
        }
        void SetZ(int low, int high, int home) {
            minZ = _mm_set1_epi16(static_cast<short>(low));
            maxZ = _mm_set1_epi16(static_cast<short>(high));
            homeZ = _mm_set1_epi16(static_cast<short>(home));
        }
#else
        int minX, maxX, minZ, maxZ, homeX, homeZ;
        void SetX(int low, int high, int home) {
            minX = low, maxX = high, homeX = home;
        }
        void SetZ(int low, int high, int home) {
            minZ = low, maxZ = high, homeZ = home;
        }
#endif
    };

    // A lane without an entry holds INT16_MIN in all four bounds, which no window meets: in a
    // query's first column or row its maximum lies below the window (a window starts within
    // its first cell), anywhere else its minimum says the item starts in an earlier cell. So a
    // query scans whole blocks without masking the lanes past a slot's count.
    std::int16_t minX[kLanes], maxX[kLanes], minZ[kLanes], maxZ[kLanes];

    BroadphaseLanes() {
        for (int lane = 0; lane < kLanes; ++lane)
            Clear(lane);
    }
    void Clear(int lane) { Write(lane, INT16_MIN, INT16_MIN, INT16_MIN, INT16_MIN); }
    void Write(int lane, std::int16_t x0, std::int16_t x1, std::int16_t z0, std::int16_t z1) {
        minX[lane] = x0, maxX[lane] = x1, minZ[lane] = z0, maxZ[lane] = z1;
    }
    void CopyLane(int to, const BroadphaseLanes& from, int lane) {
        Write(to, from.minX[lane], from.maxX[lane], from.minZ[lane], from.maxZ[lane]);
    }

    // Bit i set when entry i overlaps the window (touching counts) and is at home there.
    unsigned Mask(const Window& window) const;
};

static_assert(sizeof(BroadphaseLanes) == 64, "a block is one cache line");

#if defined(__SSE2__)

inline unsigned BroadphaseLanes::Mask(const Window& w) const {
    const __m128i lowX = _mm_load_si128(reinterpret_cast<const __m128i*>(minX));
    const __m128i highX = _mm_load_si128(reinterpret_cast<const __m128i*>(maxX));
    const __m128i lowZ = _mm_load_si128(reinterpret_cast<const __m128i*>(minZ));
    const __m128i highZ = _mm_load_si128(reinterpret_cast<const __m128i*>(maxZ));
    // Apart along x or z, or not at home: any of these rules the entry out.
    const __m128i apartX = _mm_or_si128(_mm_cmpgt_epi16(lowX, w.maxX), _mm_cmpgt_epi16(w.minX, highX));
    const __m128i apartZ = _mm_or_si128(_mm_cmpgt_epi16(lowZ, w.maxZ), _mm_cmpgt_epi16(w.minZ, highZ));
    const __m128i away = _mm_or_si128(_mm_cmpgt_epi16(w.homeX, lowX), _mm_cmpgt_epi16(w.homeZ, lowZ));
    const __m128i out = _mm_or_si128(_mm_or_si128(apartX, apartZ), away);
    return ~static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(out, out))) & 0xffu;
}

#else

inline unsigned BroadphaseLanes::Mask(const Window& w) const {
    unsigned bits = 0;
    for (int lane = 0; lane < kLanes; ++lane) {
        const bool in = minX[lane] <= w.maxX && maxX[lane] >= w.minX && minZ[lane] <= w.maxZ && maxZ[lane] >= w.minZ &&
                        minX[lane] >= w.homeX && minZ[lane] >= w.homeZ;
        bits |= static_cast<unsigned>(in) << lane;
    }
    return bits;
}

#endif

}  // namespace engine

// Sixteen grid entries in two cache lines: each entry's bounds over x and z in its cell's own
// frame, as 16-bit steps of 1/1024 cell rounded outwards, and the test a query runs on them,
// sixteen at a time without a branch (SSE2 where there is one). A query scans these lines and
// nothing else; the exact box and the id of an entry live apart, read for candidates only.
// Sixteen rather than eight: a cell's last block is on average half empty, and a query's cost
// per block hardly depends on its width, so wider blocks mean fewer of them to scan.
//
// The once-only rule is in the numbers: an entry whose item starts in an earlier column has
// minX < 0 (its cell's frame starts at the cell's edge), one whose item starts in an earlier
// row has minZ < 0.
#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/physics/Avx2Twin.h"

namespace engine {

struct alignas(64) BroadphaseLanes {
    static constexpr int kLanes = 16;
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
    void Clear(int lane) {
        Write(lane, INT16_MIN, INT16_MIN, INT16_MIN, INT16_MIN);
    }
    void Write(int lane, std::int16_t x0, std::int16_t x1, std::int16_t z0, std::int16_t z1) {
        minX[lane] = x0, maxX[lane] = x1, minZ[lane] = z0, maxZ[lane] = z1;
    }
    void CopyLane(int to, const BroadphaseLanes& from, int lane) {
        Write(to, from.minX[lane], from.maxX[lane], from.minZ[lane], from.maxZ[lane]);
    }

    // Bit i set when entry i overlaps the window (touching counts) and is at home there.
    unsigned Mask(const Window& window) const;

#if WHIRLWIND_AVX2_TWIN
    // The same window, all sixteen lanes a register.
    struct WideWindow {
        __m256i minX, maxX, minZ, maxZ, homeX, homeZ;
        __attribute__((target("avx2"))) void SetX(int low, int high, int home) {
            minX = _mm256_set1_epi16(static_cast<short>(low));
            maxX = _mm256_set1_epi16(static_cast<short>(high));
            homeX = _mm256_set1_epi16(static_cast<short>(home));
        }
        __attribute__((target("avx2"))) void SetZ(int low, int high, int home) {
            minZ = _mm256_set1_epi16(static_cast<short>(low));
            maxZ = _mm256_set1_epi16(static_cast<short>(high));
            homeZ = _mm256_set1_epi16(static_cast<short>(home));
        }
    };
    // Mask's bits 0-7 in bits 0-7 and its bits 8-15 in bits 16-23 (the halves as the register
    // packs them); the other bits are junk.
    __attribute__((target("avx2"))) unsigned MaskWide(const WideWindow& window) const;
#endif
};

static_assert(sizeof(BroadphaseLanes) == 128, "a block is two cache lines");

#if defined(__SSE2__)

inline unsigned BroadphaseLanes::Mask(const Window& w) const {
    // Apart along x or z, or not at home: any of these rules the entry out. Eight lanes a half.
    const auto out = [&](int half) {
        const __m128i lowX = _mm_load_si128(reinterpret_cast<const __m128i*>(minX + 8 * half));
        const __m128i highX = _mm_load_si128(reinterpret_cast<const __m128i*>(maxX + 8 * half));
        const __m128i lowZ = _mm_load_si128(reinterpret_cast<const __m128i*>(minZ + 8 * half));
        const __m128i highZ = _mm_load_si128(reinterpret_cast<const __m128i*>(maxZ + 8 * half));
        const __m128i apartX = _mm_or_si128(_mm_cmpgt_epi16(lowX, w.maxX), _mm_cmpgt_epi16(w.minX, highX));
        const __m128i apartZ = _mm_or_si128(_mm_cmpgt_epi16(lowZ, w.maxZ), _mm_cmpgt_epi16(w.minZ, highZ));
        const __m128i away = _mm_or_si128(_mm_cmpgt_epi16(w.homeX, lowX), _mm_cmpgt_epi16(w.homeZ, lowZ));
        return _mm_or_si128(_mm_or_si128(apartX, apartZ), away);
    };
    return ~static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(out(0), out(1)))) & 0xffffu;
}

#if WHIRLWIND_AVX2_TWIN
__attribute__((target("avx2"))) inline unsigned BroadphaseLanes::MaskWide(const WideWindow& w) const {
    const __m256i lowX = _mm256_load_si256(reinterpret_cast<const __m256i*>(minX));
    const __m256i highX = _mm256_load_si256(reinterpret_cast<const __m256i*>(maxX));
    const __m256i lowZ = _mm256_load_si256(reinterpret_cast<const __m256i*>(minZ));
    const __m256i highZ = _mm256_load_si256(reinterpret_cast<const __m256i*>(maxZ));
    const __m256i apartX = _mm256_or_si256(_mm256_cmpgt_epi16(lowX, w.maxX), _mm256_cmpgt_epi16(w.minX, highX));
    const __m256i apartZ = _mm256_or_si256(_mm256_cmpgt_epi16(lowZ, w.maxZ), _mm256_cmpgt_epi16(w.minZ, highZ));
    const __m256i away = _mm256_or_si256(_mm256_cmpgt_epi16(w.homeX, lowX), _mm256_cmpgt_epi16(w.homeZ, lowZ));
    const __m256i out = _mm256_or_si256(_mm256_or_si256(apartX, apartZ), away);
    return ~static_cast<unsigned>(_mm256_movemask_epi8(_mm256_packs_epi16(out, out)));
}
#endif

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

// A sorting network (AVX2) or rank counting for few hits (over 16-bit offsets when the serials
// lie close, over the whole serials otherwise); one bucket pass on the serials' top bits
// followed by small sorts within the buckets for many.
#include "engine/physics/HitOrder.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <climits>
#include <iterator>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/physics/Avx2Twin.h"

namespace engine {

namespace {

#if defined(__SSE2__)
// Ranks against keys padded to Blocks × 8, the loop over the blocks unrolled: with its length
// known the compiler keeps the keys in registers and drops the inner loop's counting, which
// for the two or three blocks of a typical query was a third of the ranking.
template <size_t Blocks>
void RankRows(const std::int16_t* key, size_t count, std::uint32_t* order) {
    __m128i keys[Blocks];
    for (size_t b = 0; b < Blocks; ++b)
        keys[b] = _mm_load_si128(reinterpret_cast<const __m128i*>(key + 8 * b));
    for (size_t i = 0; i < count; ++i) {
        const __m128i mine = _mm_set1_epi16(key[i]);
        __m128i smaller = _mm_setzero_si128();
        for (size_t b = 0; b < Blocks; ++b)
            smaller = _mm_sub_epi16(smaller, _mm_cmpgt_epi16(mine, keys[b]));
        // Each lane counts at most Blocks <= 8, so the low bytes hold the counts and the high
        // bytes are zero: a sum of absolute byte differences against zero adds them.
        smaller = _mm_sad_epu8(smaller, _mm_setzero_si128());
        smaller = _mm_add_epi64(smaller, _mm_unpackhi_epi64(smaller, smaller));
        order[_mm_cvtsi128_si32(smaller)] = static_cast<std::uint32_t>(i);
    }
}

// The unrolled kernel for as many blocks of eight keys as `count` needs (Blocks .. MaxBlocks).
template <size_t Blocks, size_t MaxBlocks>
void RankNarrowUnrolled(const std::int16_t* key, size_t count, std::uint32_t* out) {
    if constexpr (Blocks < MaxBlocks) {
        if (count > Blocks * 8) {
            RankNarrowUnrolled<Blocks + 1, MaxBlocks>(key, count, out);
            return;
        }
    }
    RankRows<Blocks>(key, count, out);
}
#endif

#if WHIRLWIND_AVX2_TWIN
// The same with one register of keys a compare: sixteen 16-bit keys (each lane then counts at
// most Blocks <= 4, summed as bytes) or eight 32-bit ones (summed as such).
template <size_t Blocks, typename Key>
WHIRLWIND_AVX2_TARGET inline void RankRowsWide(const Key* key, size_t count, std::uint32_t* order) {
    constexpr bool kShort = sizeof(Key) == 2;
    constexpr size_t kPerRegister = 32 / sizeof(Key);
    __m256i keys[Blocks];
    for (size_t b = 0; b < Blocks; ++b)
        keys[b] = _mm256_load_si256(reinterpret_cast<const __m256i*>(key + kPerRegister * b));
    for (size_t i = 0; i < count; ++i) {
        const __m256i mine = kShort ? _mm256_set1_epi16(static_cast<short>(key[i])) : _mm256_set1_epi32(key[i]);
        __m256i smaller = _mm256_setzero_si256();
        for (size_t b = 0; b < Blocks; ++b)
            smaller = kShort ? _mm256_sub_epi16(smaller, _mm256_cmpgt_epi16(mine, keys[b]))
                             : _mm256_sub_epi32(smaller, _mm256_cmpgt_epi32(mine, keys[b]));
        __m128i sum;
        if constexpr (kShort) {
            smaller = _mm256_sad_epu8(smaller, _mm256_setzero_si256());
            sum = _mm_add_epi64(_mm256_castsi256_si128(smaller), _mm256_extracti128_si256(smaller, 1));
            sum = _mm_add_epi64(sum, _mm_unpackhi_epi64(sum, sum));
        } else {
            sum = _mm_add_epi32(_mm256_castsi256_si128(smaller), _mm256_extracti128_si256(smaller, 1));
            sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, 0x4e));
            sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, 0xb1));
        }
        order[_mm_cvtsi128_si32(sum)] = static_cast<std::uint32_t>(i);
    }
}
#endif

#if defined(__SSE2__)
// Ranks over 32-bit keys padded to a whole number of blocks of four, one hit at a time.
void RankRows32(const std::int32_t* key, size_t count, std::uint32_t* order) {
    const size_t blocks = (count + 3) / 4;
    for (size_t i = 0; i < count; ++i) {
        const __m128i mine = _mm_set1_epi32(key[i]);
        __m128i smaller = _mm_setzero_si128();
        for (size_t b = 0; b < blocks; ++b)
            smaller = _mm_sub_epi32(
                smaller, _mm_cmpgt_epi32(mine, _mm_load_si128(reinterpret_cast<const __m128i*>(key + 4 * b))));
        smaller = _mm_add_epi32(smaller, _mm_shuffle_epi32(smaller, 0x4e));
        smaller = _mm_add_epi32(smaller, _mm_shuffle_epi32(smaller, 0xb1));
        order[_mm_cvtsi128_si32(smaller)] = static_cast<std::uint32_t>(i);
    }
}
#endif

// The plain ranking, where there is no SSE2.
template <typename Key>
void RankOneByOne(const Key* key, size_t count, std::uint32_t* out) {
    for (size_t i = 0; i < count; ++i) {
        size_t rank = 0;
        for (size_t j = 0; j < count; ++j)
            rank += key[j] < key[i] ? 1 : 0;
        out[rank] = static_cast<std::uint32_t>(i);
    }
}

#if WHIRLWIND_AVX2_TWIN
// The unrolled kernel for as many registers of keys as `count` needs (Blocks .. MaxBlocks).
template <size_t Blocks, size_t MaxBlocks, typename Key>
WHIRLWIND_AVX2_TARGET inline void RankWideUnrolled(const Key* key, size_t count, std::uint32_t* out) {
    if constexpr (Blocks < MaxBlocks) {
        if (count > Blocks * (32 / sizeof(Key))) {
            RankWideUnrolled<Blocks + 1, MaxBlocks>(key, count, out);
            return;
        }
    }
    RankRowsWide<Blocks>(key, count, out);
}
#endif

#if WHIRLWIND_AVX2_TWIN
// A bitonic sorting network over registers of eight 32-bit keys, for up to 64 hits at once:
// each key holds a hit's serial offset above its index (kIndexBits), so sorting the keys sorts
// the hits, and the low bits of the sorted keys are the order. For the few dozen hits of a
// typical query it takes about half the instructions of ranking them one by one.
namespace network {

constexpr int kIndexBits = 6;
static_assert(HitOrder::kRankedHits <= (1u << kIndexBits), "a hit's index fits in the key's low bits");

// The network is the bitonic sort in its one-direction form: stage S sorts runs of S keys from
// pairs of sorted runs of S / 2, first comparing key e with key e ^ (S - 1) (the flip), then
// with key e ^ D for D = S / 4, ..., 1 (the half-cleaners); every compare puts the smaller key
// at the lower place. The 8R keys lie in R registers column by column, key e in register e % R
// at lane e / R: a compare over a distance below R is then between whole registers, a min and a
// max for eight keys, and only the longer ones work within registers (a shuffle, a min, a max
// and a blend for eight). Laid out row by row, as before, most compares were of the second kind,
// and the network took about a third more instructions. Where the keys start does not matter
// (each carries its index); the sorted keys are transposed to be stored in order.

// Within a register: lane l's partner l ^ K, for K = 2^j (a half-cleaner) or 2^j - 1 (a flip).
template <int K>
WHIRLWIND_AVX2_TARGET inline __m256i LanePartners(__m256i v) {
    static_assert(K >= 1 && K <= 7 && K != 5 && K != 6, "a power of two or one less, within eight lanes");
    if constexpr (K == 1)
        return _mm256_shuffle_epi32(v, 0xb1);
    else if constexpr (K == 2)
        return _mm256_shuffle_epi32(v, 0x4e);
    else if constexpr (K == 3)
        return _mm256_shuffle_epi32(v, 0x1b);
    else if constexpr (K == 4)
        return _mm256_permute4x64_epi64(v, 0x4e);
    else
        return _mm256_permutevar8x32_epi32(v, _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0));
}

// The lanes whose partner l ^ K lies below them: those with K's top bit set.
template <int K>
constexpr int kUpperLanes = K >= 4 ? 0xf0 : (K >= 2 ? 0xcc : 0xaa);

// Key e against key e ^ M, for every e, in R registers laid out column by column.
template <int R, int M>
WHIRLWIND_AVX2_TARGET WHIRLWIND_TWIN_INLINE void Exchange(__m256i* v) {
    if constexpr (M < R) {
        // Register r against register r ^ M, lane by lane; the lower register keeps the smaller.
        constexpr int kTop = std::bit_floor(static_cast<unsigned>(M));
        for (int r = 0; r < R; ++r) {
            if ((r & kTop) != 0)
                continue;
            const int partner = r ^ M;
            const __m256i smaller = _mm256_min_epu32(v[r], v[partner]);
            v[partner] = _mm256_max_epu32(v[r], v[partner]);
            v[r] = smaller;
        }
    } else if constexpr (M % R == 0 && R >= 2 && M / R <= 2) {
        // Within each register, lane l against lane l ^ 1 or l ^ 2, two registers at once: the
        // lower keys of both gathered in one register and the upper in another, then a min, a
        // max and two unpacks put them back (six instructions for two registers, not eight).
        constexpr int K = M / R;
        for (int r = 0; r < R; r += 2) {
            __m256i lower, upper;
            if constexpr (K == 1) {
                lower = _mm256_castps_si256(
                    _mm256_shuffle_ps(_mm256_castsi256_ps(v[r]), _mm256_castsi256_ps(v[r + 1]), 0x88));
                upper = _mm256_castps_si256(
                    _mm256_shuffle_ps(_mm256_castsi256_ps(v[r]), _mm256_castsi256_ps(v[r + 1]), 0xdd));
            } else {
                lower = _mm256_unpacklo_epi64(v[r], v[r + 1]);
                upper = _mm256_unpackhi_epi64(v[r], v[r + 1]);
            }
            const __m256i smaller = _mm256_min_epu32(lower, upper), larger = _mm256_max_epu32(lower, upper);
            if constexpr (K == 1) {
                v[r] = _mm256_unpacklo_epi32(smaller, larger);
                v[r + 1] = _mm256_unpackhi_epi32(smaller, larger);
            } else {
                v[r] = _mm256_unpacklo_epi64(smaller, larger);
                v[r + 1] = _mm256_unpackhi_epi64(smaller, larger);
            }
        }
    } else if constexpr (M % R == 0) {
        // Within each register: lane l against lane l ^ M / R.
        constexpr int K = M / R;
        for (int r = 0; r < R; ++r) {
            const __m256i other = LanePartners<K>(v[r]);
            v[r] = _mm256_blend_epi32(_mm256_min_epu32(v[r], other), _mm256_max_epu32(v[r], other), kUpperLanes<K>);
        }
    } else {
        // A flip over more than R keys: register r against register R - 1 - r, lane l against
        // lane l ^ K. Which of the two is lower follows the lane.
        constexpr int K = (M + 1) / R - 1;
        for (int r = 0; r < R / 2; ++r) {
            const int partner = R - 1 - r;
            const __m256i other = LanePartners<K>(v[partner]);
            const __m256i smaller = _mm256_min_epu32(v[r], other), larger = _mm256_max_epu32(v[r], other);
            v[r] = _mm256_blend_epi32(smaller, larger, kUpperLanes<K>);
            v[partner] = LanePartners<K>(_mm256_blend_epi32(larger, smaller, kUpperLanes<K>));
        }
    }
}

// Stage S, step D; then the next step, or the next stage until runs span all 8R keys.
template <int R, int S, int D>
WHIRLWIND_AVX2_TARGET WHIRLWIND_TWIN_INLINE void Stages(__m256i* v) {
    Exchange<R, D == S / 2 ? S - 1 : D>(v);
    if constexpr (D > 1)
        Stages<R, S, D / 2>(v);
    else if constexpr (S < 8 * R)
        Stages<R, 2 * S, S>(v);
}

// The keys laid out column by column, row by row: w[k] holds keys 8k .. 8k + 7.
template <int R>
WHIRLWIND_AVX2_TARGET WHIRLWIND_TWIN_INLINE void ToRows(const __m256i* v, __m256i* w) {
    if constexpr (R == 1) {
        w[0] = v[0];
    } else if constexpr (R == 2) {
        const __m256i low = _mm256_unpacklo_epi32(v[0], v[1]), high = _mm256_unpackhi_epi32(v[0], v[1]);
        w[0] = _mm256_permute2x128_si256(low, high, 0x20);
        w[1] = _mm256_permute2x128_si256(low, high, 0x31);
    } else {
        // Four registers: each 128-bit half of u[q] holds one lane of all four (keys 4l .. 4l + 3).
        // Eight: u[q] and u[4 + q] hold lanes q and q + 4 of registers 0-3 and 4-7.
        constexpr int kQuads = R / 4;
        __m256i u[R];
        for (int h = 0; h < kQuads; ++h) {
            const __m256i* q = v + 4 * h;
            const __m256i t0 = _mm256_unpacklo_epi32(q[0], q[1]), t1 = _mm256_unpacklo_epi32(q[2], q[3]);
            const __m256i t2 = _mm256_unpackhi_epi32(q[0], q[1]), t3 = _mm256_unpackhi_epi32(q[2], q[3]);
            u[4 * h + 0] = _mm256_unpacklo_epi64(t0, t1);  // lanes 0 and 4
            u[4 * h + 1] = _mm256_unpackhi_epi64(t0, t1);  // lanes 1 and 5
            u[4 * h + 2] = _mm256_unpacklo_epi64(t2, t3);  // lanes 2 and 6
            u[4 * h + 3] = _mm256_unpackhi_epi64(t2, t3);  // lanes 3 and 7
        }
        if constexpr (R == 4) {
            // Keys 8k .. 8k + 7 are lanes 2k and 2k + 1.
            w[0] = _mm256_permute2x128_si256(u[0], u[1], 0x20);
            w[1] = _mm256_permute2x128_si256(u[2], u[3], 0x20);
            w[2] = _mm256_permute2x128_si256(u[0], u[1], 0x31);
            w[3] = _mm256_permute2x128_si256(u[2], u[3], 0x31);
        } else {
            static_assert(R == 8, "one, two, four or eight registers");
            // Keys 8k .. 8k + 7 are lane k of the eight registers.
            for (int k = 0; k < 4; ++k) {
                w[k] = _mm256_permute2x128_si256(u[k], u[4 + k], 0x20);
                w[4 + k] = _mm256_permute2x128_si256(u[k], u[4 + k], 0x31);
            }
        }
    }
}

// Serials this close above the lowest fit the keys (the largest key stays below the padding).
constexpr std::uint32_t kSpan = (1u << (32 - kIndexBits)) - 1;

// The network over R registers of keys (padding the largest), then their indices (key & mask)
// in order to out: 8R values, whole registers.
template <int R>
WHIRLWIND_AVX2_TARGET WHIRLWIND_TWIN_INLINE void SortAndStore(__m256i* v, std::uint32_t indexMask, std::uint32_t* out) {
    Stages<R, 2, 1>(v);
    __m256i rows[R];
    ToRows<R>(v, rows);
    const __m256i mask = _mm256_set1_epi32(static_cast<int>(indexMask));
    for (int r = 0; r < R; ++r)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 8 * r), _mm256_and_si256(rows[r], mask));
}

// Sorts hits [0, count) (hit k: serials[ids ? ids[k] : k]), count <= 8R, and writes their
// indices in order to out (without ids: 8R values, whole registers). Without `lowest` the
// serials must lie less than kSpan apart or nothing is written and it returns false; with
// `lowest` they lie less than kSpan above it.
template <int R>
WHIRLWIND_AVX2_TARGET WHIRLWIND_TWIN_INLINE bool Sort(const std::uint32_t* serials, size_t count,
                                                      const std::uint32_t* lowest, const std::uint32_t* ids,
                                                      std::uint32_t* out) {
    __m256i v[R], live[R];
    const __m256i limit = _mm256_set1_epi32(static_cast<int>(count));
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i none = _mm256_set1_epi32(-1);
    // Lanes past the count read nothing; they become the largest key.
    for (int r = 0; r < R; ++r) {
        live[r] = _mm256_cmpgt_epi32(limit, _mm256_add_epi32(lanes, _mm256_set1_epi32(8 * r)));
        if (ids) {
            const __m256i which = _mm256_maskload_epi32(reinterpret_cast<const int*>(ids + 8 * r), live[r]);
            v[r] = _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), reinterpret_cast<const int*>(serials), which,
                                               live[r], 4);
        } else {
            v[r] = _mm256_maskload_epi32(reinterpret_cast<const int*>(serials + 8 * r), live[r]);
        }
    }
    __m256i base;
    if (lowest) {
        base = _mm256_set1_epi32(static_cast<int>(*lowest));
    } else {
        // The smallest and largest serial, the dead lanes left out.
        __m256i low = _mm256_or_si256(v[0], _mm256_xor_si256(live[0], none)), high = v[0];
        for (int r = 1; r < R; ++r) {
            low = _mm256_min_epu32(low, _mm256_or_si256(v[r], _mm256_xor_si256(live[r], none)));
            high = _mm256_max_epu32(high, _mm256_and_si256(v[r], live[r]));
        }
        low = _mm256_min_epu32(low, _mm256_permute4x64_epi64(low, 0x4e));
        low = _mm256_min_epu32(low, _mm256_shuffle_epi32(low, 0x4e));
        low = _mm256_min_epu32(low, _mm256_shuffle_epi32(low, 0xb1));
        high = _mm256_max_epu32(high, _mm256_permute4x64_epi64(high, 0x4e));
        high = _mm256_max_epu32(high, _mm256_shuffle_epi32(high, 0x4e));
        high = _mm256_max_epu32(high, _mm256_shuffle_epi32(high, 0xb1));
        const auto span = static_cast<std::uint32_t>(_mm256_cvtsi256_si32(_mm256_sub_epi32(high, low)));
        if (span >= kSpan)
            return false;
        base = low;
    }
    for (int r = 0; r < R; ++r) {
        const __m256i index = _mm256_add_epi32(lanes, _mm256_set1_epi32(8 * r));
        const __m256i key = _mm256_or_si256(_mm256_slli_epi32(_mm256_sub_epi32(v[r], base), kIndexBits), index);
        v[r] = _mm256_or_si256(key, _mm256_xor_si256(live[r], none));
    }
    constexpr std::uint32_t kIndexMask = (1u << kIndexBits) - 1;
    if (!ids) {
        SortAndStore<R>(v, kIndexMask, out);
        return true;
    }
    alignas(32) std::uint32_t sorted[8 * R];
    SortAndStore<R>(v, kIndexMask, sorted);
    for (size_t i = 0; i < count; ++i)
        out[i] = ids[sorted[i]];
    return true;
}

// The network for as many registers as `count` (<= 64) needs: 1, 2, 4 or 8, a short chain of
// compares (each network inlined). A plain inline function: a call for code not compiled for
// AVX2, such as the bucket pass (only pointers cross it).
template <int R = 1>
WHIRLWIND_AVX2_TARGET inline bool SortAny(const std::uint32_t* serials, size_t count, const std::uint32_t* lowest,
                                          const std::uint32_t* ids, std::uint32_t* out) {
    assert(count <= HitOrder::kRankedHits && "too many hits for the network");
    if constexpr (R < 8) {
        if (count > 8 * R)
            return SortAny<2 * R>(serials, count, lowest, ids, out);
    }
    return Sort<R>(serials, count, lowest, ids, out);
}

// Sorts keys [0, count) already built (an offset above the index, all below the padding),
// count <= 8R, and writes their indices (key & indexMask) in order to out (8R values).
template <int R>
WHIRLWIND_AVX2_TARGET WHIRLWIND_TWIN_INLINE void SortKeys(const std::uint32_t* keys, size_t count,
                                                          std::uint32_t indexMask, std::uint32_t* out) {
    __m256i v[R];
    const __m256i limit = _mm256_set1_epi32(static_cast<int>(count));
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i none = _mm256_set1_epi32(-1);
    for (int r = 0; r < R; ++r) {
        const __m256i live = _mm256_cmpgt_epi32(limit, _mm256_add_epi32(lanes, _mm256_set1_epi32(8 * r)));
        v[r] = _mm256_or_si256(_mm256_maskload_epi32(reinterpret_cast<const int*>(keys + 8 * r), live),
                               _mm256_xor_si256(live, none));
    }
    SortAndStore<R>(v, indexMask, out);
}

// SortKeys for as many registers as `count` (<= 64) needs, as SortAny picks them.
template <int R = 1>
WHIRLWIND_AVX2_TARGET inline void SortKeysAny(const std::uint32_t* keys, size_t count, std::uint32_t indexMask,
                                              std::uint32_t* out) {
    assert(count <= HitOrder::kRankedHits && "too many keys for the network");
    if constexpr (R < 8) {
        if (count > 8 * R) {
            SortKeysAny<2 * R>(keys, count, indexMask, out);
            return;
        }
    }
    SortKeys<R>(keys, count, indexMask, out);
}

}  // namespace network
#endif

// out[rank] = i for keys[0, count), padded with the largest key to whole registers.
template <bool Wide, typename Key>
WHIRLWIND_TWIN_INLINE void RankKeys(const Key* key, size_t count, std::uint32_t* out) {
    static_assert(sizeof(Key) == 2 || sizeof(Key) == 4, "16- or 32-bit keys");
#if WHIRLWIND_AVX2_TWIN
    if constexpr (Wide) {
        RankWideUnrolled<1, HitOrder::kRankedHits * sizeof(Key) / 32>(key, count, out);
        return;
    }
#endif
#if defined(__SSE2__)
    if constexpr (sizeof(Key) == 2)
        RankNarrowUnrolled<1, HitOrder::kRankedHits / 8>(key, count, out);
    else
        RankRows32(key, count, out);
#else
    RankOneByOne(key, count, out);
#endif
}

}  // namespace

template <bool Wide>
WHIRLWIND_TWIN_INLINE std::span<const std::uint32_t> HitOrder::SortWith(const std::uint32_t* serials, size_t count,
                                                                        std::uint32_t bound) {
    // Room past the count for the network's whole-register stores (only grows, never cleared).
    if (order.size() < count + kRankedHits)
        order.resize(2 * count + kRankedHits);
    std::uint32_t* out = order.data();
    if (count <= 1) {
        out[0] = 0;
        return {out, count};
    }
#if WHIRLWIND_AVX2_TWIN
    if constexpr (Wide) {
        // Serials known to fit the keys need no search for the smallest: they are offsets from 0.
        const std::uint32_t zero = 0;
        const std::uint32_t* lowest = bound <= network::kSpan ? &zero : nullptr;
        if (count <= kRankedHits && network::SortAny(serials, count, lowest, nullptr, out))
            return {out, count};
    }
#endif
    std::uint32_t lowest = UINT32_MAX, highest = 0;
    for (size_t i = 0; i < count; ++i) {
        lowest = std::min(lowest, serials[i]);
        highest = std::max(highest, serials[i]);
    }
    if (count <= kRankedHits && highest - lowest <= 0xffffu)
        RankByOffset<Wide>(serials, count, lowest, nullptr, out);
    else if (count <= kRankedHits)
        RankBySerial<Wide>(serials, count, nullptr, out);
    else
        SortByBuckets<Wide>(serials, count, lowest, highest);
    return {out, count};
}

template <bool Wide>
WHIRLWIND_TWIN_INLINE void HitOrder::RankByOffset(const std::uint32_t* serials, size_t count, std::uint32_t lowest,
                                                  const std::uint32_t* ids, std::uint32_t* out) {
    // A hit's place is the number of hits with a smaller key: n² compares without a branch,
    // eight at a time, which for the few dozen hits of a query beats any sort that branches on
    // its keys. The keys are the serials' offsets from the smallest, unique as the serials are,
    // with the top bit flipped so that the signed 16-bit compare orders them as unsigned.
    // (Ranking eight hits at once against each key broadcast in turn counted more
    // instructions: the compiler keeps these few key registers live across the whole loop.)
    static_assert(kRankedHits / 8 <= 8 && kRankedHits / 16 <= 4,
                  "the per-lane counts are summed as bytes, and one rank loop per block count");
    assert(count <= kRankedHits && "too many hits to rank");
    // Padding first (a few whole-register stores): INT16_MAX, which no key is greater than, so
    // padding never counts as smaller.
    alignas(32) std::int16_t key[kRankedHits + 16];
    std::fill(std::begin(key), std::end(key), INT16_MAX);
    const auto offsetKey = [lowest](std::uint32_t serial) {
        return static_cast<std::int16_t>(static_cast<std::uint16_t>((serial - lowest) ^ 0x8000u));
    };
    if (ids) {
        for (size_t i = 0; i < count; ++i)
            key[i] = offsetKey(serials[ids[i]]);
    } else {
        for (size_t i = 0; i < count; ++i)
            key[i] = offsetKey(serials[i]);
    }
    RankKeys<Wide>(key, count, out);
    if (ids)
        for (size_t r = 0; r < count; ++r)
            out[r] = ids[out[r]];
}

template <bool Wide>
WHIRLWIND_TWIN_INLINE void HitOrder::RankBySerial(const std::uint32_t* serials, size_t count, const std::uint32_t* ids,
                                                  std::uint32_t* out) {
    // Few hits whose serials lie far apart (a world with many colliders): the same ranking on
    // the whole serials, with the top bit flipped so that the signed compare orders them as
    // unsigned; half as many keys a compare as the 16-bit offsets.
    assert(count <= kRankedHits && "too many hits to rank");
    alignas(32) std::int32_t key[kRankedHits + 8];
    std::fill(std::begin(key), std::end(key), INT32_MAX);  // padding, as above
    if (ids) {
        for (size_t i = 0; i < count; ++i)
            key[i] = static_cast<std::int32_t>(serials[ids[i]] ^ 0x80000000u);
    } else {
        for (size_t i = 0; i < count; ++i)
            key[i] = static_cast<std::int32_t>(serials[i] ^ 0x80000000u);
    }
    RankKeys<Wide>(key, count, out);
    if (ids)
        for (size_t r = 0; r < count; ++r)
            out[r] = ids[out[r]];
}

template <bool Wide>
void HitOrder::SortByBuckets(const std::uint32_t* serials, size_t count, std::uint32_t lowest, std::uint32_t highest) {
    // One counting pass over the offsets' top bits into buckets of about two dozen hits, then
    // each bucket ranked by counting like a query's few hits: within a bucket the offsets span
    // less than 2^shift, 16 bits once the span is split finely enough. A bucket holding more
    // than can be ranked (serials bunched within a wide span) is sorted on its own, so no
    // input costs more than a plain sort.
    const std::uint32_t span = highest - lowest;
    const int spanBits = static_cast<int>(std::bit_width(span));
    const int bucketBits = std::min(static_cast<int>(std::bit_width(count / 24)), 16);
    const int shift = spanBits > bucketBits ? spanBits - bucketBits : 0;
    const size_t buckets = static_cast<size_t>(span >> shift) + 1;
#if WHIRLWIND_AVX2_TWIN
    if constexpr (Wide) {
        if (buckets <= kRoomyBuckets && SortInRoomyBuckets(serials, count, lowest, shift, buckets))
            return;
    }
#endif
    counts.assign(buckets + 1, 0);
    for (size_t i = 0; i < count; ++i)
        ++counts[((serials[i] - lowest) >> shift) + 1];
    for (size_t b = 0; b < buckets; ++b)
        counts[b + 1] += counts[b];
    ids.resize(count);
    for (size_t i = 0; i < count; ++i)
        ids[counts[(serials[i] - lowest) >> shift]++] = static_cast<std::uint32_t>(i);
    // counts[b] is now where bucket b ends.
    size_t start = 0;
    for (size_t b = 0; b < buckets; ++b) {
        const size_t end = counts[b], size = end - start;
        const std::uint32_t* bucket = ids.data() + start;
        std::uint32_t* out = order.data() + start;
        if (size == 1) {
            out[0] = bucket[0];
        } else if (size > 1 && size <= kRankedHits) {
            const std::uint32_t bucketLowest = lowest + (static_cast<std::uint32_t>(b) << shift);
#if WHIRLWIND_AVX2_TWIN
            if constexpr (Wide) {
                if (shift < 32 - network::kIndexBits) {
                    network::SortAny(serials, size, &bucketLowest, bucket, out);
                    start = end;
                    continue;
                }
            }
#endif
            if (shift <= 16)
                RankByOffset<Wide>(serials, size, bucketLowest, bucket, out);
            else
                RankBySerial<Wide>(serials, size, bucket, out);
        } else if (size > kRankedHits) {
            keys.resize(size);
            for (size_t i = 0; i < size; ++i)
                keys[i] = std::uint64_t{serials[bucket[i]]} << 32 | bucket[i];
            std::sort(keys.begin(), keys.end());
            for (size_t i = 0; i < size; ++i)
                out[i] = static_cast<std::uint32_t>(keys[i]);
        }
        start = end;
    }
}

#if WHIRLWIND_AVX2_TWIN
bool HitOrder::SortInRoomyBuckets(const std::uint32_t* serials, size_t count, std::uint32_t lowest, int shift,
                                  size_t buckets) {
    // One pass puts each hit's key straight into its bucket's own room of 64: the serial's
    // offset within the bucket above the hit's index, so no counting pass, no gathers, and the
    // network's sorted keys are the order itself, written where the bucket's hits go. A bucket
    // that would overflow its room (serials bunched together) gives up; the caller then takes
    // the counting pass.
    const int indexBits = static_cast<int>(std::bit_width(count - 1));
    if (shift + indexBits > 31)  // the keys stay below the padding
        return false;
    constexpr size_t kRoom = kRankedHits;
    counts.assign(buckets, 0);
    if (bucketKeys.size() < buckets * kRoom)
        bucketKeys.resize(buckets * kRoom);
    std::uint32_t* __restrict fill = counts.data();
    std::uint32_t* __restrict keyRoom = bucketKeys.data();
    const std::uint32_t within = (1u << shift) - 1;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t offset = serials[i] - lowest;
        const std::uint32_t bucket = offset >> shift;
        const std::uint32_t place = fill[bucket];
        if (place == kRoom)
            return false;
        keyRoom[bucket * kRoom + place] = (offset & within) << indexBits | i;
        fill[bucket] = place + 1;
    }
    // Each bucket's network writes whole registers: the room past its hits is the next
    // buckets' (written over by them) or the order's own room past the count.
    std::uint32_t* out = order.data();
    const std::uint32_t indexMask = (1u << indexBits) - 1;
    for (size_t b = 0; b < buckets; ++b) {
        const size_t size = fill[b];
        if (size == 1)
            *out = keyRoom[b * kRoom] & indexMask;
        else if (size > 1)
            network::SortKeysAny(keyRoom + b * kRoom, size, indexMask, out);
        out += size;
    }
    return true;
}
#endif

// The entry points last, so that every template they use is defined before them and inlined
// into them (into the AVX2 twin compiled for AVX2).
std::span<const std::uint32_t> HitOrder::Sort(const std::uint32_t* serials, size_t count, std::uint32_t bound) {
#if WHIRLWIND_AVX2_TWIN
    if (kCpuHasAvx2 && wideAllowed) {
        // A query's few hits with serials that are their own keys (the order always has room
        // for the network's stores of that many): a function that saves no registers.
        if (count > 1 && count <= kRankedHits && bound <= network::kSpan)
            return SortFewAvx2(serials, count);
        return SortAvx2(serials, count, bound);
    }
#endif
    return SortPlain(serials, count);
}

std::span<const std::uint32_t> HitOrder::SortPlain(const std::uint32_t* serials, size_t count) {
    return SortWith<false>(serials, count, UINT32_MAX);  // the plain path has no use for a bound
}

#if WHIRLWIND_AVX2_TWIN
std::span<const std::uint32_t> HitOrder::SortAvx2(const std::uint32_t* serials, size_t count, std::uint32_t bound) {
    return SortWith<true>(serials, count, bound);
}

std::span<const std::uint32_t> HitOrder::SortFewAvx2(const std::uint32_t* serials, size_t count) {
    assert(order.size() >= count + kRankedHits && "room for the network's whole registers");
    static constexpr std::uint32_t kZero = 0;  // the serials are their own offsets
    network::SortAny(serials, count, &kZero, nullptr, order.data());
    return {order.data(), count};
}
#endif

}  // namespace engine

// Rank counting for few hits (over 16-bit offsets when the serials lie close, over the whole
// serials otherwise); one bucket pass on the serials' top bits followed by small sorts within
// the buckets for many.
#include "engine/physics/HitOrder.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <climits>
#include <iterator>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#if defined(__x86_64__) && defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
#define WHIRLWIND_HIT_ORDER_AVX2 1
#include <immintrin.h>
#define WHIRLWIND_HIT_ORDER_INLINE __attribute__((always_inline)) inline
#else
#define WHIRLWIND_HIT_ORDER_AVX2 0
#define WHIRLWIND_HIT_ORDER_INLINE inline
#endif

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

#if WHIRLWIND_HIT_ORDER_AVX2
// The same with one register of keys a compare: sixteen 16-bit keys (each lane then counts at
// most Blocks <= 4, summed as bytes) or eight 32-bit ones (summed as such).
template <size_t Blocks, typename Key>
__attribute__((target("avx2"))) inline void RankRowsWide(const Key* key, size_t count, std::uint32_t* order) {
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

#if WHIRLWIND_HIT_ORDER_AVX2
// The unrolled kernel for as many registers of keys as `count` needs (Blocks .. MaxBlocks).
template <size_t Blocks, size_t MaxBlocks, typename Key>
__attribute__((target("avx2"))) inline void RankWideUnrolled(const Key* key, size_t count, std::uint32_t* out) {
    if constexpr (Blocks < MaxBlocks) {
        if (count > Blocks * (32 / sizeof(Key))) {
            RankWideUnrolled<Blocks + 1, MaxBlocks>(key, count, out);
            return;
        }
    }
    RankRowsWide<Blocks>(key, count, out);
}
#endif

// out[rank] = i for keys[0, count), padded with the largest key to whole registers.
template <bool Wide, typename Key>
WHIRLWIND_HIT_ORDER_INLINE void RankKeys(const Key* key, size_t count, std::uint32_t* out) {
    static_assert(sizeof(Key) == 2 || sizeof(Key) == 4, "16- or 32-bit keys");
#if WHIRLWIND_HIT_ORDER_AVX2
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
WHIRLWIND_HIT_ORDER_INLINE const std::vector<std::uint32_t>& HitOrder::SortWith(const std::uint32_t* serials,
                                                                                size_t count) {
    std::uint32_t lowest = UINT32_MAX, highest = 0;
    for (size_t i = 0; i < count; ++i) {
        lowest = std::min(lowest, serials[i]);
        highest = std::max(highest, serials[i]);
    }
    order.resize(count);
    if (count <= 1) {
        if (count == 1)
            order[0] = 0;
        return order;
    }
    if (count <= kRankedHits && highest - lowest <= 0xffffu)
        RankByOffset<Wide>(serials, count, lowest, nullptr, order.data());
    else if (count <= kRankedHits)
        RankBySerial<Wide>(serials, count, nullptr, order.data());
    else
        SortByBuckets<Wide>(serials, count, lowest, highest);
    return order;
}


template <bool Wide>
WHIRLWIND_HIT_ORDER_INLINE void HitOrder::RankByOffset(const std::uint32_t* serials, size_t count, std::uint32_t lowest,
                                                       const std::uint32_t* ids, std::uint32_t* out) {
    // A hit's place is the number of hits with a smaller key: n² compares without a branch,
    // eight at a time, which for the few dozen hits of a query beats any sort that branches on
    // its keys. The keys are the serials' offsets from the smallest, unique as the serials are,
    // with the top bit flipped so that the signed 16-bit compare orders them as unsigned.
    // (Ranking eight hits at once against each key broadcast in turn counted more
    // instructions: the compiler keeps these few key registers live across the whole loop.)
    static_assert(kRankedHits / 8 <= 8 && kRankedHits / 16 <= 4, "the per-lane counts are summed as bytes, and one rank loop per block count");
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
WHIRLWIND_HIT_ORDER_INLINE void HitOrder::RankBySerial(const std::uint32_t* serials, size_t count,
                                                       const std::uint32_t* ids, std::uint32_t* out) {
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
void HitOrder::SortByBuckets(const std::uint32_t* serials, size_t count, std::uint32_t lowest,
                             std::uint32_t highest) {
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

// The entry points last, so that every template they use is defined before them and inlined
// into them (into the AVX2 twin compiled for AVX2).
const std::vector<std::uint32_t>& HitOrder::Sort(const std::uint32_t* serials, size_t count) {
#if WHIRLWIND_HIT_ORDER_AVX2
    static const bool cpu = __builtin_cpu_supports("avx2");
    if (cpu && wideAllowed)
        return SortAvx2(serials, count);
#endif
    return SortWith<false>(serials, count);
}

#if WHIRLWIND_HIT_ORDER_AVX2
const std::vector<std::uint32_t>& HitOrder::SortAvx2(const std::uint32_t* serials, size_t count) {
    return SortWith<true>(serials, count);
}
#endif

}  // namespace engine

// Puts the hits of one overlap query in serial order (the order colliders first came into
// play) without a branch on the serials for the few dozen hits of a typical query, and in
// about two passes over the hits for a few hundred.
#pragma once

#include "engine/physics/Avx2Twin.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class HitOrder {
public:
    // Up to this many hits are sorted at once: with AVX2 by a sorting network when their serials
    // lie less than 2^26 apart; otherwise ranked by counting (over 16-bit offsets when their
    // serials lie less than 2^16 apart, over the whole serials otherwise).
    static constexpr size_t kRankedHits = 64;

    // The indices 0 .. count-1 of the serials from the smallest serial to the largest. Serials
    // must be unique (each collider is hit once) and below `bound`, which a caller that knows
    // one passes: small bounds let the sorting network take the serials as its keys without
    // looking for the smallest. The result lives until the next call.
    std::span<const std::uint32_t> Sort(const std::uint32_t* serials, size_t count, std::uint32_t bound = UINT32_MAX);

    // Where the CPU has AVX2 (x86-64, checked at run time), Sort takes a twin compiled for it,
    // with the same results; tests turn this off to check the plain path on the same machine.
    static inline bool wideAllowed = true;

private:
    template <bool Wide>
    std::span<const std::uint32_t> SortWith(const std::uint32_t* serials, size_t count, std::uint32_t bound);
    // The plain path on its own, so that Sort itself stays a test and a jump (no frame).
    [[gnu::noinline]] std::span<const std::uint32_t> SortPlain(const std::uint32_t* serials, size_t count);
#if WHIRLWIND_AVX2_TWIN
    // SortAvx2 for 2 .. kRankedHits hits whose serials are below the network's span: the
    // network alone.
    WHIRLWIND_AVX2_TARGET std::span<const std::uint32_t> SortFewAvx2(const std::uint32_t* serials, size_t count);
    WHIRLWIND_AVX2_TARGET std::span<const std::uint32_t> SortAvx2(const std::uint32_t* serials, size_t count,
                                                                  std::uint32_t bound);
#endif
    // Rank hits [0, count) (with ids: hit k is serials[ids[k]]) and write the hits in order to
    // out: over 16-bit offsets from `lowest` (all within 2^16 above it), or over the serials.
    template <bool Wide>
    void RankByOffset(const std::uint32_t* serials, size_t count, std::uint32_t lowest, const std::uint32_t* ids,
                      std::uint32_t* out);
    template <bool Wide>
    void RankBySerial(const std::uint32_t* serials, size_t count, const std::uint32_t* ids, std::uint32_t* out);
    template <bool Wide>
    void SortByBuckets(const std::uint32_t* serials, size_t count, std::uint32_t lowest, std::uint32_t highest);
#if WHIRLWIND_AVX2_TWIN
    // SortByBuckets' pass for AVX2: buckets of fixed room sorted by the network where they lie.
    // False when a bucket is too crowded for its room or the keys would not fit 31 bits (nothing
    // is written to the order then).
    static constexpr size_t kRoomyBuckets = 4096;  // at most: each keeps room for 64 hits
    WHIRLWIND_AVX2_TARGET bool SortInRoomyBuckets(const std::uint32_t* serials, size_t count, std::uint32_t lowest,
                                                  int shift, size_t buckets);
#endif

    // Room past the count for the network's whole-register stores; from the start enough for
    // kRankedHits hits, so that a query's few need no check of it.
    std::vector<std::uint32_t> order = std::vector<std::uint32_t>(2 * kRankedHits);
    std::vector<std::uint32_t> counts;      // per bucket, for many hits
    std::vector<std::uint32_t> ids;         // hits by bucket
    std::vector<std::uint64_t> keys;        // serial << 32 | index, for a crowded bucket
    std::vector<std::uint32_t> bucketKeys;  // the roomy buckets' keys, 64 a bucket
};

}  // namespace engine

// Puts the hits of one overlap query in serial order (the order colliders first came into
// play) without a branch on the serials for the few dozen hits of a typical query, and in
// about two passes over the hits for a few hundred.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class HitOrder {
public:
    // Up to this many hits, with serials less than 2^16 apart, are ranked by counting.
    static constexpr size_t kRankedHits = 64;

    // The indices 0 .. count-1 of the serials from the smallest serial to the largest. Serials
    // must be unique (each collider is hit once). The result lives until the next call.
    const std::vector<std::uint32_t>& Sort(const std::uint32_t* serials, size_t count);

private:
    void RankByOffset(const std::uint32_t* serials, size_t count, std::uint32_t lowest);
    void SortByBuckets(const std::uint32_t* serials, size_t count, std::uint32_t lowest, std::uint32_t highest);

    std::vector<std::uint32_t> order;
    std::vector<std::uint64_t> keys;  // offset << 32 | index, for many hits
    std::vector<std::uint32_t> counts;
};

}  // namespace engine

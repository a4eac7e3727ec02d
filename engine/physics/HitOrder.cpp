// A short sort by tag: insertion for the few hits of a typical query, std::sort beyond.
#include "engine/physics/HitOrder.h"

#include <algorithm>

namespace engine {

void HitOrder::Sort(std::span<BroadphaseHit> hits) {
    const auto byTag = [](const BroadphaseHit& a, const BroadphaseHit& b) { return a.tag < b.tag; };
    if (hits.size() > kInsertionSortLimit) {
        std::sort(hits.begin(), hits.end(), byTag);
        return;
    }
    for (size_t i = 1; i < hits.size(); ++i) {
        const BroadphaseHit hit = hits[i];
        size_t j = i;
        for (; j > 0 && byTag(hit, hits[j - 1]); --j)
            hits[j] = hits[j - 1];
        hits[j] = hit;
    }
}

}  // namespace engine

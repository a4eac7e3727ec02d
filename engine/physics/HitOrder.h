// Puts the hits of one overlap query in tag order (the world's tags are serials, so this is
// the order colliders first came into play).
#pragma once

#include "engine/physics/Broadphase.h"

#include <span>

namespace engine {

struct HitOrder {
    // Up to this many hits an insertion sort, which is quickest for a query's few dozen; more
    // go to std::sort. Tags must be unique (each item is hit once).
    static constexpr size_t kInsertionSortLimit = 32;

    static void Sort(std::span<BroadphaseHit> hits);
};

}  // namespace engine

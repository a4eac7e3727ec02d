// An axis-aligned box in world space: the broadphase's unit of space.
#pragma once

#include "engine/core/Math.h"

#include <cmath>

namespace engine {

struct Aabb {
    Vec3 min{0};
    Vec3 max{0};

    static Aabb Around(Vec3 centre, Vec3 halfExtents) { return {centre - halfExtents, centre + halfExtents}; }

    // Closed intervals: boxes that only touch overlap, so a sphere resting on a face is not missed.
    bool Overlaps(const Aabb& other) const {
        return min.x <= other.max.x && other.min.x <= max.x && min.y <= other.max.y && other.min.y <= max.y &&
               min.z <= other.max.z && other.min.z <= max.z;
    }
    // The same without early exits: cheaper in tight loops where the answer is unpredictable.
    bool OverlapsBranchless(const Aabb& other) const {
        return (min.x <= other.max.x) & (other.min.x <= max.x) & (min.y <= other.max.y) & (other.min.y <= max.y) &
               (min.z <= other.max.z) & (other.min.z <= max.z);
    }
    float SquaredDistance(Vec3 point) const {
        float sum = 0;
        for (int i = 0; i < 3; ++i) {
            const float below = min[i] - point[i];
            const float above = point[i] - max[i];
            const float excess = below > above ? below : above;
            sum += excess > 0 ? excess * excess : 0.f;
        }
        return sum;
    }
    float SquaredFarthest(Vec3 point) const {
        float sum = 0;
        for (int i = 0; i < 3; ++i) {
            const float toMin = point[i] - min[i];
            const float toMax = max[i] - point[i];
            const float reach = toMin > toMax ? toMin : toMax;
            sum += reach * reach;
        }
        return sum;
    }
    bool Contains(const Aabb& inner) const {
        return min.x <= inner.min.x && min.y <= inner.min.y && min.z <= inner.min.z && inner.max.x <= max.x &&
               inner.max.y <= max.y && inner.max.z <= max.z;
    }
    bool IsFinite() const {
        return std::isfinite(min.x) && std::isfinite(min.y) && std::isfinite(min.z) && std::isfinite(max.x) &&
               std::isfinite(max.y) && std::isfinite(max.z);
    }
    Aabb Expanded(float margin) const { return {min - Vec3(margin), max + Vec3(margin)}; }
    Aabb Union(const Aabb& other) const { return {glm::min(min, other.min), glm::max(max, other.max)}; }
    Vec3 Center() const { return (min + max) * 0.5f; }
    Vec3 Size() const { return max - min; }
};

}  // namespace engine

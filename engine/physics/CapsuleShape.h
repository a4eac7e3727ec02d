// A capsule in world space (a segment swept by a sphere): capsule colliders and character
// controllers once their transform is applied.
#pragma once

#include "engine/core/Aabb.h"
#include "engine/core/Math.h"

namespace engine {

struct CapsuleShape {
    Vec3 a{0};            // centre of one end sphere
    Vec3 b{0};            // centre of the other; equal to `a` for a sphere
    float radius = 0.5f;  // world units, >= 0

    Vec3 ClosestOnSegment(Vec3 point) const;
    bool TouchesSphere(Vec3 centre, float sphereRadius) const;
    Aabb Bounds() const { return Aabb{glm::min(a, b) - Vec3(radius), glm::max(a, b) + Vec3(radius)}; }
    CapsuleShape Translated(Vec3 offset) const { return {a + offset, b + offset, radius}; }

    // Closest points between segments p1→q1 and p2→q2.
    struct SegmentPair {
        Vec3 onFirst{0};
        Vec3 onSecond{0};
    };
    static SegmentPair ClosestBetweenSegments(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2);
};

}  // namespace engine

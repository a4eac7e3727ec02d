// Capsule against box and capsule: the closest points give the way out; a segment that has
// reached inside a box leaves through the face that needs the shortest push.
#include "engine/physics/Penetration.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr float kDegenerate = 1e-6f;  // world units: closer than this the closest points give no direction

// The segment touches or crosses the box: push along the box axis that frees it soonest.
Penetration PushOutOfBox(Vec3 localA, Vec3 localB, const OrientedBox& box, float radius) {
    Penetration best;
    best.depth = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        const float low = std::min(localA[i], localB[i]);
        const float high = std::max(localA[i], localB[i]);
        const float towardPositive = box.halfExtents[i] - low + radius;
        const float towardNegative = high + box.halfExtents[i] + radius;
        if (towardPositive < best.depth) {
            best.depth = towardPositive;
            best.normal = box.axes[i];
        }
        if (towardNegative < best.depth) {
            best.depth = towardNegative;
            best.normal = -box.axes[i];
        }
    }
    return best;
}

}  // namespace

std::optional<Penetration> Penetration::Between(const CapsuleShape& mover, const WorldShape& solid) {
    return solid.kind == WorldShape::Kind::Box ? Between(mover, solid.box) : Between(mover, solid.capsule);
}

std::optional<Penetration> Penetration::Between(const CapsuleShape& mover, const OrientedBox& box) {
    const Vec3 localA = box.ToLocal(mover.a);
    const Vec3 localB = box.ToLocal(mover.b);
    const OrientedBox::SegmentClosest closest = box.ClosestToLocalSegment(localA, localB);
    if (closest.squaredDistance >= mover.radius * mover.radius)
        return std::nullopt;
    const float distance = std::sqrt(closest.squaredDistance);
    if (distance < kDegenerate)
        return PushOutOfBox(localA, localB, box, mover.radius);
    return Penetration{box.axes * ((closest.onSegment - closest.onBox) / distance), mover.radius - distance};
}

std::optional<Penetration> Penetration::Between(const CapsuleShape& mover, const CapsuleShape& other) {
    const CapsuleShape::SegmentPair pair = CapsuleShape::ClosestBetweenSegments(mover.a, mover.b, other.a, other.b);
    const Vec3 gap = pair.onFirst - pair.onSecond;
    const float reach = mover.radius + other.radius;
    const float squared = glm::dot(gap, gap);
    if (squared >= reach * reach)
        return std::nullopt;
    const float distance = std::sqrt(squared);
    if (distance >= kDegenerate)
        return Penetration{gap / distance, reach - distance};
    // Axes cross: step sideways, perpendicular to the other capsule's axis.
    const Vec3 axis = other.b - other.a;
    Vec3 side = glm::cross(axis, kUp);
    if (glm::dot(side, side) < kDegenerate)
        side = kRight;
    return Penetration{glm::normalize(side), reach};
}

}  // namespace engine

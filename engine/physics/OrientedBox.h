// A box in world space with its own axes: what box and mesh colliders become once their
// object's position, rotation and scale are applied.
#pragma once

#include "engine/core/Aabb.h"
#include "engine/core/Math.h"

#include <cmath>

namespace engine {

struct OrientedBox {
    Vec3 center{0};
    glm::mat3 axes{1};       // columns: the box's x, y, z axes in world space, unit length
    Vec3 halfExtents{0.5f};  // world units along each axis, >= 0

    // The z axis that goes with x and y: their cross product, in this order of operations.
    // Boxes made by RotationAxes have exactly this z axis, so the grid keeps only x and y and
    // rebuilds z the same way, to the bit.
    static Vec3 ThirdAxis(Vec3 x, Vec3 y) {
        return {x.y * y.z - y.y * x.z, x.z * y.x - y.z * x.x, x.x * y.y - y.x * x.y};
    }
    // The axes of a box turned by `rotation`: x and y from the rotation, z their ThirdAxis.
    static glm::mat3 RotationAxes(const Quat& rotation) {
        glm::mat3 turned = glm::mat3_cast(rotation);
        turned[2] = ThirdAxis(turned[0], turned[1]);
        return turned;
    }
    bool HasThirdAxis() const {
        const Vec3 z = ThirdAxis(axes[0], axes[1]);
        return z.x == axes[2].x && z.y == axes[2].y && z.z == axes[2].z;
    }

    // A point in the box's frame: the box is then [-halfExtents, halfExtents].
    Vec3 ToLocal(Vec3 world) const {
        const Vec3 d = world - center;
        return {glm::dot(d, axes[0]), glm::dot(d, axes[1]), glm::dot(d, axes[2])};
    }
    Vec3 ToWorld(Vec3 local) const { return center + axes * local; }

    Vec3 ClosestPoint(Vec3 world) const;
    float SquaredDistance(Vec3 world) const {
        const Vec3 local = ToLocal(world);
        float sum = 0;
        for (int i = 0; i < 3; ++i) {
            const float excess = std::abs(local[i]) - halfExtents[i];
            sum += excess > 0 ? excess * excess : 0.f;
        }
        return sum;
    }
    bool Contains(Vec3 world) const { return SquaredDistance(world) == 0; }
    // Touching counts: a sphere whose surface meets a face is in.
    bool TouchesSphere(Vec3 centre, float radius) const { return SquaredDistance(centre) <= radius * radius; }
    Aabb Bounds() const;

    // The closest pair between the segment a→b and the box, all in the box's frame. Exact: the
    // squared distance along the segment is a piecewise quadratic, minimised piece by piece.
    struct SegmentClosest {
        float t = 0;        // where on the segment, [0, 1]
        Vec3 onSegment{0};  // local
        Vec3 onBox{0};      // local
        float squaredDistance = 0;
    };
    SegmentClosest ClosestToLocalSegment(Vec3 localA, Vec3 localB) const;
};

}  // namespace engine

// An axis-aligned box, in local or world units: a mesh's bounds, what a renderer culls, the
// broadphase's unit of space.
#pragma once

#include "engine/core/Math.h"

#include <cmath>

namespace engine {

struct Aabb {
    Vec3 min{0};
    Vec3 max{0};

    static Aabb Around(Vec3 centre, Vec3 halfExtents) { return {centre - halfExtents, centre + halfExtents}; }

    Vec3 Center() const { return (min + max) * 0.5f; }
    Vec3 Size() const { return max - min; }
    Vec3 Extents() const { return (max - min) * 0.5f; }

    // Closed intervals: boxes that only touch overlap, so a sphere resting on a face is not missed.
    bool Overlaps(const Aabb& other) const {
        return min.x <= other.max.x && other.min.x <= max.x && min.y <= other.max.y && other.min.y <= max.y &&
               min.z <= other.max.z && other.min.z <= max.z;
    }
    bool Contains(Vec3 p) const {
        return glm::all(glm::greaterThanEqual(p, min)) && glm::all(glm::lessThanEqual(p, max));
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
    bool IsFinite() const {
        return std::isfinite(min.x) && std::isfinite(min.y) && std::isfinite(min.z) && std::isfinite(max.x) &&
               std::isfinite(max.y) && std::isfinite(max.z);
    }

    Aabb Expanded(float margin) const { return {min - Vec3(margin), max + Vec3(margin)}; }
    void Encapsulate(Vec3 p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    // The box around this one after `matrix` (rotation, scale, translation).
    Aabb Transformed(const Mat4& matrix) const {
        const Vec3 c = Vec3(matrix * Vec4(Center(), 1));
        const Vec3 e = Extents();
        Vec3 reach(0);
        for (int axis = 0; axis < 3; ++axis)
            reach += glm::abs(Vec3(matrix[axis])) * e[axis];
        return {c - reach, c + reach};
    }
};

}  // namespace engine

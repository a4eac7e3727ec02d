// An axis-aligned box, in local or world units.
#pragma once

#include "engine/core/Math.h"

#include <algorithm>

namespace engine {

struct Bounds {
    Vec3 min{0}, max{0};

    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
    Vec3 extents() const { return (max - min) * 0.5f; }
    bool Contains(Vec3 p) const {
        return glm::all(glm::greaterThanEqual(p, min)) && glm::all(glm::lessThanEqual(p, max));
    }
    void Encapsulate(Vec3 p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }

    // The box around this one after `matrix` (rotation, scale, translation).
    Bounds Transformed(const Mat4& matrix) const {
        const Vec3 c = Vec3(matrix * Vec4(center(), 1));
        const Vec3 e = extents();
        Vec3 reach(0);
        for (int axis = 0; axis < 3; ++axis)
            reach += glm::abs(Vec3(matrix[axis])) * e[axis];
        return {c - reach, c + reach};
    }
};

}  // namespace engine

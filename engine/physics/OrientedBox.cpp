// Exact distance queries against an oriented box.
#include "engine/physics/OrientedBox.h"

#include <algorithm>
#include <limits>

namespace engine {
namespace {

// Finds the points of a box nearest to a point or segment by working in the box's own frame, where
// the box is a plain range around the origin and clamping each coordinate gives the closest point.
// SquaredOutside adds up the squared overshoot past the faces, zero inside, and the segment search
// minimises that sum. ClosestPoint takes and returns world points, while ClosestToLocalSegment
// expects its ends already passed through ToLocal.
float SquaredOutside(Vec3 local, Vec3 half) {
    float sum = 0;
    for (int i = 0; i < 3; ++i) {
        const float excess = std::max(std::abs(local[i]) - half[i], 0.f);
        sum += excess * excess;
    }
    return sum;
}

}  // namespace

Vec3 OrientedBox::ClosestPoint(Vec3 world) const {
    return ToWorld(glm::clamp(ToLocal(world), -halfExtents, halfExtents));
}

Aabb OrientedBox::Bounds() const {
    // Each world axis gets the sum of what the three box axes can add to it, whichever corner that
    // is. With half extents of 1 and a 45 degree turn about y, x reaches 0.707 + 0.707 = 1.414.
    const Vec3 reach =
        glm::abs(axes[0]) * halfExtents.x + glm::abs(axes[1]) * halfExtents.y + glm::abs(axes[2]) * halfExtents.z;
    return Aabb::Around(center, reach);
}

OrientedBox::SegmentClosest OrientedBox::ClosestToLocalSegment(Vec3 a, Vec3 b) const {
    const Vec3 d = b - a;
    // Break points: where the segment crosses one of the six face planes. Between two of them
    // each axis is either inside its slab (adds nothing) or beyond one face (adds a square).
    float breaks[8] = {0, 1};
    int count = 2;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of faces, the segment never crosses them, and the division below
        // would be by zero.
        if (d[i] == 0)
            continue;
        for (float face : {-halfExtents[i], halfExtents[i]}) {
            const float t = (face - a[i]) / d[i];
            if (t > 0 && t < 1)
                breaks[count++] = t;
        }
    }
    std::sort(breaks, breaks + count);

    SegmentClosest best;
    best.squaredDistance = std::numeric_limits<float>::infinity();
    const auto consider = [&](float t) {
        const Vec3 p = a + d * t;
        const float squared = SquaredOutside(p, halfExtents);
        // Strictly less, with t offered in rising order: among equal distances the point nearest a
        // wins.
        if (squared < best.squaredDistance) {
            best.t = t;
            best.onSegment = p;
            best.onBox = glm::clamp(p, -halfExtents, halfExtents);
            best.squaredDistance = squared;
        }
    };
    for (int k = 0; k + 1 < count; ++k) {
        const float t0 = breaks[k];
        const float t1 = breaks[k + 1];
        // No face is crossed within a piece, so its middle tells for the whole piece which axes
        // lie outside, and past which face.
        const Vec3 middle = a + d * ((t0 + t1) * 0.5f);
        float slope = 0;
        float curvature = 0;
        for (int i = 0; i < 3; ++i) {
            if (std::abs(middle[i]) <= halfExtents[i])
                continue;
            const float face = middle[i] > 0 ? halfExtents[i] : -halfExtents[i];
            // Half the derivative of the squared distance is slope + curvature * t, so the minimum
            // is at -slope / curvature. With half extents 1, a = (-3, 2, 0) and d = (4, 4, 0),
            // slope is -8 + 4 = -4 and curvature 32, giving t = 0.125.
            slope += (a[i] - face) * d[i];
            curvature += d[i] * d[i];
        }
        consider(t0);
        if (curvature > 0)
            consider(std::clamp(-slope / curvature, t0, t1));
    }
    consider(1);
    return best;
}

}  // namespace engine

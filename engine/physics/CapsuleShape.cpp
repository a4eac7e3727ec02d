// Point–segment and segment–segment distances for capsules.
#include "engine/physics/CapsuleShape.h"

#include <algorithm>

namespace engine {

Vec3 CapsuleShape::ClosestOnSegment(Vec3 point) const {
    const Vec3 d = b - a;
    const float length2 = glm::dot(d, d);
    // Both ends coincide (a sphere): returning here avoids dividing by zero below.
    if (length2 <= 0)
        return a;
    const float t = std::clamp(glm::dot(point - a, d) / length2, 0.f, 1.f);
    return a + d * t;
}

bool CapsuleShape::TouchesSphere(Vec3 centre, float sphereRadius) const {
    const Vec3 gap = centre - ClosestOnSegment(centre);
    const float reach = radius + sphereRadius;
    // Squares are compared to spare a square root; exact contact counts as touching.
    return glm::dot(gap, gap) <= reach * reach;
}

CapsuleShape::SegmentPair CapsuleShape::ClosestBetweenSegments(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2) {
    // Minimises |p1 + s·d1 − (p2 + t·d2)| over s, t in [0, 1], clamping one parameter and
    // recomputing the other (the classic closed form for two segments).
    const Vec3 d1 = q1 - p1;
    const Vec3 d2 = q2 - p2;
    const Vec3 r = p1 - p2;
    const float a = glm::dot(d1, d1);
    const float e = glm::dot(d2, d2);
    const float f = glm::dot(d2, r);
    constexpr float kTiny = 1e-12f;
    float s = 0;
    float t = 0;
    // Both segments are points, so neither a nor e may be divided by.
    if (a <= kTiny && e <= kTiny)
        return {p1, p2};
    if (a <= kTiny) {
        t = std::clamp(f / e, 0.f, 1.f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= kTiny) {
            s = std::clamp(-c / a, 0.f, 1.f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            // For parallel segments denom is near zero and s starts at 0; t below then follows
            // from it.
            s = denom > kTiny ? std::clamp((b * f - c * e) / denom, 0.f, 1.f) : 0.f;
            // The best t for this s, not yet clamped. If it leaves [0, 1], it is pinned to the
            // nearer end and s is recomputed for that end. With d1 = (2,0,0), d2 = (0,2,0), r =
            // (-3,-1,0), s clamps to 1 and t is -0.5, so t becomes 0 and s stays 1.
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.f, 1.f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.f, 1.f);
            }
        }
    }
    return {p1 + d1 * s, p2 + d2 * t};
}

}  // namespace engine

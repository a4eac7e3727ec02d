// Rotation helpers over GLM.
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Builds rotations, bounded steps and clamped interpolation on GLM, returning a fixed answer where
// a near-zero length would otherwise be a divisor.
Quat AngleAxis(float degrees, Vec3 axis) {
    const float length = glm::length(axis);
    if (length < 1e-8f)
        return Identity();
    return glm::angleAxis(glm::radians(degrees), axis / length);
}

Quat Euler(Vec3 degrees) {
    return AngleAxis(degrees.y, kUp) * AngleAxis(degrees.x, kRight) * AngleAxis(degrees.z, kForward);
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    if (glm::length(forward) < 1e-8f)
        return Identity();
    const Vec3 z = glm::normalize(forward);
    Vec3 x = glm::cross(up, z);
    // The cross product vanishes when up is parallel to forward, so another axis stands in.
    // Forward (0,1,0) with the default up takes kRight, giving x = (0,0,1) and y = (1,0,0).
    if (glm::length(x) < 1e-6f)
        x = glm::cross(std::abs(z.y) < 0.99f ? kUp : kRight, z);
    x = glm::normalize(x);
    const Vec3 y = glm::cross(z, x);
    return glm::quat_cast(glm::mat3(x, y, z));
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
    const Vec3 delta = target - current;
    const float distance = glm::length(delta);
    // Returning target itself prevents overshoot: from 0 towards 10 with maxDelta 3 gives 3, 6, 9,
    // 10.
    if (distance <= maxDelta || distance < 1e-9f)
        return target;
    return current + delta / distance * maxDelta;
}

float Clamp01(float value) {
    return std::clamp(value, 0.f, 1.f);
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}

Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * Clamp01(t);
}

}  // namespace engine

// Vector and rotation types of the engine. The world is left-handed like most game editors:
// x right, y up, z forward; positive angles about an axis follow the usual quaternion formula.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kForward{0, 0, 1};

inline Quat Identity() {
    return Quat(1, 0, 0, 0);
}

// Rotation of `degrees` about `axis` (need not be normalised; a zero axis gives no rotation).
Quat AngleAxis(float degrees, Vec3 axis);

// Rotation from Euler angles in degrees, applied z, then x, then y (the editor convention).
Quat Euler(Vec3 degrees);

// Rotation that turns +z to `forward` and keeps +y as close to `up` as it can.
Quat LookRotation(Vec3 forward, Vec3 up = kUp);

// Moves `current` toward `target` by at most maxDelta.
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta);

float Clamp01(float value);
float Lerp(float a, float b, float t);  // t clamped to [0, 1]
Vec3 Lerp(Vec3 a, Vec3 b, float t);     // t clamped to [0, 1]

}  // namespace engine

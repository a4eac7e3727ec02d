// A capsule collider's world shape: the radius grows with the larger scale across its axis.
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

namespace engine {

void CapsuleCollider::center(Vec3 value) {
    localCenter = value;
    ShapeChanged();
}

void CapsuleCollider::radius(float value) {
    // A negative radius is stored as 0, so the world shape never gets a negative one from here.
    localRadius = std::max(value, 0.f);
    ShapeChanged();
}

void CapsuleCollider::height(float value) {
    localHeight = std::max(value, 0.f);
    ShapeChanged();
}

void CapsuleCollider::direction(Axis value) {
    axis = value;
    ShapeChanged();
}

WorldShape CapsuleCollider::ComputeWorldShape() const {
    const int along = static_cast<int>(axis);
    const Vec3 scale = glm::abs(transform().lossyScale());
    // The modulo picks the two axes other than `along`: for Y (1) they are 2 and 0, so z and x.
    const float across = std::max(scale[(along + 1) % 3], scale[(along + 2) % 3]);
    const float radius = localRadius * across;
    // The height includes both end caps: height 2 and radius 0.5 at scale 1 leave a half segment
    // of 0.5. Clamping at 0 makes a short capsule a sphere.
    const float halfSegment = std::max(localHeight * scale[along] * 0.5f - radius, 0.f);
    Vec3 localAxis{0};
    localAxis[along] = 1;
    // Rotation alone keeps this at unit length; the scale is already in halfSegment.
    const Vec3 worldAxis = transform().rotation() * localAxis;
    const Vec3 middle = transform().TransformPoint(localCenter);
    return WorldShape::Of(CapsuleShape{middle - worldAxis * halfSegment, middle + worldAxis * halfSegment, radius});
}

}  // namespace engine

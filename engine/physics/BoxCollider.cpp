// A box collider's world shape.
#include "engine/physics/BoxCollider.h"

#include "engine/physics/LocalBox.h"

namespace engine {

// Keeps the box in local space; each setter reports the change through ShapeChanged, and
// ComputeWorldShape derives the world shape from the stored values and the transform.
void BoxCollider::center(Vec3 value) {
    localCenter = value;
    ShapeChanged();
}

void BoxCollider::size(Vec3 value) {
    localSize = glm::abs(value);
    ShapeChanged();
}

WorldShape BoxCollider::ComputeWorldShape() const {
    return WorldShape::Of(LocalBox::ToWorld(transform(), localCenter, localSize));
}

}  // namespace engine

// Local box to world oriented box.
#include "engine/physics/LocalBox.h"

namespace engine {

OrientedBox LocalBox::ToWorld(const Transform& transform, Vec3 center, Vec3 size) {
    OrientedBox box;
    box.center = transform.TransformPoint(center);
    box.axes = OrientedBox::RotationAxes(transform.rotation());
    box.halfExtents = glm::abs(size * transform.lossyScale()) * 0.5f;
    return box;
}

}  // namespace engine

// A mesh collider's world shape: its mesh's box.
#include "engine/physics/MeshCollider.h"

#include "engine/physics/LocalBox.h"

namespace engine {

void MeshCollider::SetMeshBounds(Vec3 center, Vec3 size) {
    meshCenter = center;
    meshSize = glm::abs(size);
    ShapeChanged();
}

WorldShape MeshCollider::ComputeWorldShape() const {
    return WorldShape::Of(LocalBox::ToWorld(transform(), meshCenter, meshSize));
}

}  // namespace engine

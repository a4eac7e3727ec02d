// A collider shaped by a mesh's bounding box. The scene sets the bounds from the mesh it draws
// (physics knows nothing of meshes); the collider then acts as that box, oriented with the
// object.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider : public Collider {
public:
    // Local bounds of the mesh; a unit cube until the scene sets them.
    void SetMeshBounds(Vec3 center, Vec3 size);
    Vec3 boundsCenter() const { return meshCenter; }
    Vec3 boundsSize() const { return meshSize; }

protected:
    WorldShape ComputeWorldShape() const override;

private:
    Vec3 meshCenter{0};
    Vec3 meshSize{1};
};

}  // namespace engine

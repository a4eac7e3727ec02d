// Shows a mesh at its object's transform in one colour. Renderers of the same mesh are drawn
// together in one instanced draw call; objects outside the camera's view are culled.
#pragma once

#include "engine/core/Aabb.h"
#include "engine/core/Component.h"
#include "engine/render/Mesh.h"
#include "engine/render/ProceduralMeshes.h"

#include <memory>

namespace engine {

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<const Mesh> mesh, Vec4 color = Vec4(1));
    explicit MeshRenderer(MeshKind kind, Vec4 color = Vec4(1));
    ~MeshRenderer() override;

    std::shared_ptr<const Mesh> mesh;
    Vec4 color{1};            // multiplies the mesh's tinted parts; an alpha below 1 shows it screen-door see-through
    bool castShadows = true;  // a soft blob under the object

    Aabb localBounds() const;  // the mesh's bounds; empty without a mesh
    Aabb worldBounds() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine

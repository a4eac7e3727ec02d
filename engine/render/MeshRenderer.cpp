// Registration with the render system while enabled.
#include "engine/render/MeshRenderer.h"

#include "engine/render/RenderSystem.h"

namespace engine {

MeshRenderer::MeshRenderer(std::shared_ptr<const Mesh> shown, Vec4 tint) : mesh(std::move(shown)), color(tint) {}

MeshRenderer::MeshRenderer(MeshKind kind, Vec4 tint) : MeshRenderer(ProceduralMeshes::Get(kind), tint) {}

MeshRenderer::~MeshRenderer() {
    if (RenderSystem* system = RenderSystem::Find())
        system->Remove(this);
}

Aabb MeshRenderer::localBounds() const {
    return mesh ? mesh->bounds() : Aabb{};
}

Aabb MeshRenderer::worldBounds() const {
    return localBounds().Transformed(transform().localToWorldMatrix());
}

void MeshRenderer::OnEnable() {
    RenderSystem::Get().Add(this);
}

void MeshRenderer::OnDisable() {
    // Also runs while the application shuts down, when there is no render system to ask for.
    if (RenderSystem* system = RenderSystem::Find())
        system->Remove(this);
}

}  // namespace engine

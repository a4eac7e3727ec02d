// World text labels: state and registration; the render system builds the quads.
#include "engine/render/TextMesh.h"

#include "engine/core/Transform.h"
#include "engine/render/Font.h"
#include "engine/render/RenderSystem.h"

#include <cmath>

namespace engine {

TextMesh::TextMesh(std::string shown, Vec4 tint, float size)
    : text(std::move(shown)), color(tint), characterSize(size) {}

TextMesh::~TextMesh() {
    if (RenderSystem* system = RenderSystem::Find())
        system->Remove(this);
}

float TextMesh::WorldScale() const {
    const Vec3 scale = transform().lossyScale();
    return characterSize * std::abs(scale.y) / Font::kBakeSize;
}

Vec2 TextMesh::worldSize() const {
    return Font::Default().LayoutText(text, Font::kBakeSize).size * WorldScale();
}

void TextMesh::OnEnable() {
    RenderSystem::Get().Add(this);
}

void TextMesh::OnDisable() {
    // Also runs while the application shuts down, when there is no render system to ask for.
    if (RenderSystem* system = RenderSystem::Find())
        system->Remove(this);
}

}  // namespace engine

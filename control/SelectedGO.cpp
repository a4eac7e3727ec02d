// The debug overlay's sphere of a marked point.
#include "control/SelectedGO.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

void SelectedGO::Start() {
    if (!debugOverlay || radius <= 0)
        return;
    auto& marker = engine::GameObject::Create("SelectedGO sphere", &transform());
    // The sphere mesh rests on its base: lowered by its radius it is centred on the point.
    marker.transform().localPosition({0, -radius, 0});
    marker.transform().localScale(engine::Vec3(2 * radius));
    marker.AddComponent<engine::MeshRenderer>(engine::MeshKind::Sphere, color);
    sphere = &marker;
}

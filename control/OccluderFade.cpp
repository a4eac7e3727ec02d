// Fading what stands between the camera and the player's tornado.
#include "control/OccluderFade.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

void OccluderFade::Update() {
    if (engine::RenderSystem::VisualsSkipped())
        return;  // a run without a picture (headless) has nothing to show
    for (Faded& entry : faded)
        entry.inTheWay = false;
    if (target) {
        const float scale = std::max(std::abs(target->lossyScale().y), 1e-3f);
        const float radius = clearance * scale;
        const engine::Vec3 from = transform().position();
        const engine::Vec3 to = target->position() + engine::Vec3(0, sightHeight * scale, 0);
        const float length = glm::distance(from, to);
        // Spheres along the line of sight, from a little in front of the camera to just short of
        // the tornado (what stands beside it is not in the way).
        for (float along = radius; along < length - 1.5f * radius; along += radius) {
            const engine::Vec3 centre = from + (to - from) * (along / length);
            engine::Physics::OverlapSphereNonAlloc(centre, radius, hits, occluders);
            for (engine::Collider* hit : hits)
                MarkInTheWay(hit->gameObject());
        }
    }
    const float step = engine::Clamp01(engine::Time::deltaTime() * fadeRate);
    for (Faded& entry : faded) {
        if (!entry.renderer)
            continue;
        const float wanted = entry.inTheWay ? fadedAlpha * entry.ownAlpha : entry.ownAlpha;
        entry.alpha += (wanted - entry.alpha) * step;
        if (!entry.inTheWay && std::abs(entry.alpha - entry.ownAlpha) < 0.02f)
            entry.alpha = entry.ownAlpha;
        entry.renderer->color.a = entry.alpha;
    }
    std::erase_if(faded, [](const Faded& entry) {
        return !entry.renderer || (!entry.inTheWay && entry.alpha == entry.ownAlpha);
    });
}

void OccluderFade::MarkInTheWay(engine::GameObject& object) {
    auto* renderer = object.GetComponent<engine::MeshRenderer>();
    if (!renderer)
        return;
    for (Faded& entry : faded)
        if (entry.renderer.Get() == renderer) {
            entry.inTheWay = true;
            return;
        }
    Faded entry;
    entry.renderer = renderer;
    entry.alpha = renderer->color.a;
    entry.ownAlpha = renderer->color.a;
    entry.inTheWay = true;
    faded.push_back(entry);
}

void OccluderFade::OnDestroy() {
    for (Faded& entry : faded)
        if (entry.renderer)
            entry.renderer->color.a = entry.ownAlpha;
}

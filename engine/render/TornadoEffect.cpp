// Tuned particle settings of the tornado: a funnel about 6 units tall at scale 1, narrow at the
// ground and about three times wider at the top, turning fast, with a dust ring at its foot.
#include "engine/render/TornadoEffect.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

namespace engine {
namespace {

GameObject& Child(GameObject& parent, const char* name) {
    if (Transform* existing = parent.transform().Find(name))
        return existing->gameObject();
    return GameObject::Create(name, &parent.transform());
}

ParticleSystem& AddSystem(GameObject& object) {
    if (ParticleSystem* existing = object.GetComponent<ParticleSystem>())
        return *existing;
    return object.AddComponent<ParticleSystem>();
}

}  // namespace

TornadoParticles TornadoEffect::Build(GameObject& tornado, Vec4 color) {
    TornadoParticles out;

    // Many small, faint puffs on the funnel's surface: where the view grazes the surface they
    // pile up, so the outline of the funnel reads while its middle stays see-through.
    ParticleSystem& body = AddSystem(tornado);
    body.shape = ParticleShape::Cone;
    body.radius = 0.22f;
    body.radiusThickness = 0.15f;
    body.coneAngle = 8;
    body.flare = 0.035f;
    body.riseSpeed = 3.2f;
    body.orbitSpeed = 460;
    body.startLifetime = 2.3f;
    body.startSize = 0.45f;
    body.endSizeScale = 2.4f;
    body.emissionRate = 260;
    body.variation = 0.15f;
    body.startColor = {color.r, color.g, color.b, 1};
    body.opacity = color.a;
    body.prewarm = true;
    out.body = &body;

    // Fewer, larger and fainter puffs further out, turning slower: the ragged edge of the storm.
    ParticleSystem& borders = AddSystem(Child(tornado, "TornadoBorders 1"));
    borders.shape = ParticleShape::Cone;
    borders.radius = 0.5f;
    borders.radiusThickness = 0.3f;
    borders.coneAngle = 12;
    borders.flare = 0.05f;
    borders.riseSpeed = 2.8f;
    borders.orbitSpeed = 300;
    borders.startLifetime = 2.6f;
    borders.startSize = 0.8f;
    borders.endSizeScale = 2.2f;
    borders.emissionRate = 70;
    borders.variation = 0.3f;
    borders.startColor = {color.r, color.g, color.b, 1};
    borders.opacity = color.a * 0.55f;
    borders.prewarm = true;
    out.borders = &borders;

    // A low, wide ring of dust thrown up where the funnel touches the ground.
    ParticleSystem& ground = AddSystem(Child(tornado, "Ground"));
    ground.shape = ParticleShape::Circle;
    ground.radius = 1.6f;
    ground.radiusThickness = 0.7f;
    ground.riseSpeed = 0.3f;
    ground.orbitSpeed = 220;
    ground.startLifetime = 1.4f;
    ground.startSize = 0.7f;
    ground.endSizeScale = 2.0f;
    ground.emissionRate = 90;
    ground.variation = 0.3f;
    ground.startColor = {0.62f, 0.55f, 0.45f, 1};
    ground.opacity = 0.35f;
    ground.prewarm = true;
    out.ground = &ground;
    return out;
}

}  // namespace engine

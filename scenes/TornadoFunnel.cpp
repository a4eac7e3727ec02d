// Spin, bend and colour of a tornado's bands.
#include "scenes/TornadoFunnel.h"

#include "control/body.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

// Drives the look of the funnel once a frame. Update takes visibility and colour from the body
// effect in colourSource, lets RestartSwayIfPlaced reset a sway left behind by a jump, then turns,
// shifts and tints each band. The bend comes from the gap between the sway's two stabilizers, so
// the reset has to run before that gap is read.
void TornadoFunnel::RestartSwayIfPlaced() {
    if (!sway || !sway->top_stabilizer || !sway->root_stabilizer)
        return;
    // The top is about to be pulled from where it was toward where the root is now.
    const engine::Vec3 root = sway->root_stabilizer->position();
    // The positions compared are in world space while jumpDistance is local, so it grows with the
    // tornado: at scale 2 the limit of 4 becomes 8 world units. The floor keeps the limit above
    // zero for a tornado shrunk to nothing.
    const float scale = std::max(std::abs(transform().lossyScale().x), 1e-3f);
    if (started && glm::length(sway->topPosition - root) <= jumpDistance * scale)
        return;
    // The first call gets here whatever the distance, so the sway starts at rest on the root.
    started = true;
    sway->swayVelocity = engine::Vec3(0);
    sway->topPosition = root;
    sway->top_stabilizer->position(root);
}

void TornadoFunnel::Update() {
    if (engine::RenderSystem::VisualsSkipped())
        return;  // a run without a picture (headless) has nothing to show
    const bool alive = colourSource && colourSource->isPlaying();
    Show(alive);
    // While hidden, the clock and the band angles stand still and resume from the same values.
    if (!alive)
        return;
    RestartSwayIfPlaced();
    const float dt = engine::Time::deltaTime();
    clock += dt;
    engine::Vec3 lag{0};
    if (sway && sway->top_stabilizer && sway->root_stabilizer)
        lag = sway->top_stabilizer->localPosition() - sway->root_stabilizer->localPosition();
    // Only the sideways lag bends the funnel; the bands keep their heights.
    lag.y = 0;
    const engine::Vec4 source = colourSource->startColor;
    const engine::Vec4 colour{source.r * stripeShade, source.g * stripeShade, source.b * stripeShade, 1};
    for (Band& band : bands) {
        if (!band.renderer)
            continue;
        // fmod keeps the sign, so a negative spin stays between -360 and 0: -260 plus another -260
        // gives -520, stored as -160.
        band.angle = std::fmod(band.angle + band.spinSpeed * dt, 360.f);
        const float t = band.heightShare;
        const engine::Vec3 wander{std::sin(clock * 1.3f + t * 2.6f + band.phase), 0,
                                  std::cos(clock * 1.1f + t * 2.2f + band.phase)};
        engine::Transform& at = band.renderer->transform();
        const engine::Vec3 place = at.localPosition();
        // Sideways placement is rebuilt from the axis each frame, so offsets never add up. The
        // square curves the column: with bend 2.5 and a lag of 1, the top moves 2.5 but the middle
        // (t = 0.5) only 0.625.
        at.localPosition(engine::Vec3(0, place.y, 0) + lag * (bend * t * t) + wander * (meander * t));
        at.localRotation(engine::AngleAxis(band.angle, engine::kUp));
        band.renderer->color = colour;
    }
}

void TornadoFunnel::Show(bool visible) {
    // Renderers are touched only when the state changes.
    if (visible == shown)
        return;
    shown = visible;
    for (Band& band : bands)
        if (band.renderer)
            band.renderer->enabled(visible);
}

// The visible column of a tornado: stacked bands, narrow at the ground and wide at the top, each
// spinning at its own speed, bent by the lag of a swaying `body` and by a slow meander. The
// bands take the colour of the tornado's body effect (the match paints its tornadoes through
// their effects) and hide while that effect is stopped (a swallowed tornado).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <vector>

namespace engine {
class MeshRenderer;
class ParticleSystem;
}  // namespace engine

class body;

class TornadoFunnel : public engine::Component {
public:
    struct Band {
        engine::Ref<engine::MeshRenderer> renderer;
        float heightShare = 0;  // 0 at the ground, 1 at the top
        float spinSpeed = 0;    // degrees per second about the axis
        float angle = 0;        // degrees, current turn
        float phase = 0;        // radians, offsets the band's meander
    };

    engine::Ref<engine::ParticleSystem> colourSource;  // the tornado's body effect
    engine::Ref<body> sway;                            // lag of the top behind the root
    std::vector<Band> bands;
    float bend = 2.5f;      // how far the top band follows the sway's lag (times the lag)
    float meander = 0.12f;  // local units the top band wanders at rest
    float stripeShade = 1;  // scales the colour (the player's funnel keeps it bright)

    bool IsShown() const { return shown; }

    float jumpDistance = 4;  // local units of lag past which the tornado was placed, not moved

    // Before the body sways: a tornado placed somewhere new (the spawn, a return) starts its
    // sway afresh there instead of swinging over from where it was.
    int ExecutionOrder() const override { return 44; }

protected:
    void Update() override;

private:
    void Show(bool visible);

    void RestartSwayIfPlaced();

    float clock = 0;
    bool shown = true;
    bool started = false;
};

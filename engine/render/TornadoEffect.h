// The particle look of a tornado, built on a tornado object in the layout the game expects:
// the main funnel swirl on the object itself, a wider outer swirl on its child
// "TornadoBorders 1" and the ground dust on its child "Ground". Everything is in the object's
// local space, so the tornado grows with its transform's scale.
#pragma once

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class ParticleSystem;

struct TornadoParticles {
    ParticleSystem* body = nullptr;     // dense inner funnel, on the tornado object
    ParticleSystem* borders = nullptr;  // wispy outer swirl, child "TornadoBorders 1"
    ParticleSystem* ground = nullptr;   // dust at the base, child "Ground"
};

class TornadoEffect {
public:
    // Adds the three systems (and the two children when missing). `color` tints the swirls;
    // the dust keeps an earthy colour. The systems start full (prewarmed) and playing.
    static TornadoParticles Build(GameObject& tornado, Vec4 color = {0.6f, 0.64f, 0.7f, 0.6f});
};

}  // namespace engine

// What a tornado looks like, built on a tornado object in the layout the match expects: a
// funnel of spinning bands that sways as the tornado moves, with three particle accents — debris
// on the tornado object itself (its body effect), a ring at the border on the child
// "TornadoBorders 1" and dust on the child "Ground". Everything is in the object's local space,
// so the tornado grows with its transform's scale.
#pragma once

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine

class TornadoFunnel;

namespace scenes {

struct TornadoParts {
    engine::ParticleSystem* body = nullptr;     // debris rising around the funnel, on the tornado
    engine::ParticleSystem* borders = nullptr;  // the ring at the border, "TornadoBorders 1"
    engine::ParticleSystem* ground = nullptr;   // dust at the foot, "Ground"
    TornadoFunnel* funnel = nullptr;            // on the child "Funnel"
};

enum class TornadoStripes {
    Dark,   // a darker shade of the tornado's colour between its bright stripes: the rivals
    White,  // white between them: the player's own tornado, told apart at a glance
};

class TornadoLook {
public:
    static constexpr int kBands = 8;
    static constexpr float kFunnelHeight = 5.2f;  // local units at the top of the last band

    // Adds the funnel and the three effects (and the children when missing). `color` tints them
    // until the match paints its own; the effects start full (prewarmed) and playing.
    static TornadoParts Build(engine::GameObject& tornado, TornadoStripes stripes,
                              engine::Vec4 color = {0.6f, 0.64f, 0.7f, 1});
    // Local radius of the funnel at local height y: narrow at the ground, wide at the top.
    static float FunnelRadius(float y);
};

}  // namespace scenes

// Keeps the player's tornado in sight: a prop between the camera and the tornado fades to
// see-through while it is in the way and comes back once it is not.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/LayerMask.h"

#include <vector>

namespace engine {
class Collider;
class MeshRenderer;
}  // namespace engine

class OccluderFade : public engine::Component {
public:
    engine::Ref<engine::Transform> target;                       // the player's tornado
    engine::LayerMask occluders = engine::LayerMask::Nothing();  // layers of what may fade
    float fadedAlpha = 0.3f;                                     // what is left of a prop in the way
    float fadeRate = 8;                                          // per second
    float clearance = 1.6f;    // local units around the line of sight, times the tornado's scale
    float sightHeight = 2.5f;  // local units above the tornado's foot the camera must see

    int FadedCount() const { return static_cast<int>(faded.size()); }

    // After the camera has followed in this frame.
    int ExecutionOrder() const override { return 56; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    struct Faded {
        engine::Ref<engine::MeshRenderer> renderer;
        float alpha = 1;
        float ownAlpha = 1;  // the renderer's alpha before it faded
        bool inTheWay = false;
    };

    void MarkInTheWay(engine::GameObject& object);

    std::vector<Faded> faded;
    std::vector<engine::Collider*> hits;
};

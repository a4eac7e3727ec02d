// A smoothed follow camera: eases toward the target's position plus an offset.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class CameraController : public engine::Component {
public:
    engine::Ref<engine::Transform> target;  // the player's tornado
    float smooth = 5;                       // follow rate per second
    engine::Vec3 offset{0, 2, -5};          // world units from the target

    // Follows after the tornadoes have moved in this frame.
    int ExecutionOrder() const override { return 50; }

protected:
    void Update() override;
};

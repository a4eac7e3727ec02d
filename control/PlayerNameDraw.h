// Makes its object (a name label, a marker) follow a target smoothly, at an offset.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class PlayerNameDraw : public engine::Component {
public:
    engine::Ref<engine::Transform> target;  // what to follow
    float smooth = 5;                       // follow rate: the share closed per frame is frame time × smooth
    engine::Vec3 offset{0};                 // world units from the target

    // After the tornadoes have moved in this frame.
    int ExecutionOrder() const override { return 40; }

protected:
    void Update() override;
};

// A two-part body that sways: its top lags behind its root as the root moves and the top part
// tilts toward the lag, like a funnel dragged over the ground.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class body : public engine::Component {
public:
    engine::Ref<engine::Transform> top_part;         // the part that tilts
    engine::Ref<engine::Transform> top_stabilizer;   // the point that lags behind the root
    engine::Ref<engine::Transform> root_stabilizer;  // the point the body follows
    engine::Vec3 topPosition{0};                     // smoothed world position of the top stabilizer
    engine::Vec3 swayVelocity{0};                    // smoothed velocity term of the sway
    float mass = 1;                                  // scales the follow rate, the velocity term and the tilt, >= 0

    // After the object it belongs to has moved in this frame.
    int ExecutionOrder() const override { return 45; }

protected:
    void OnEnable() override;
    void Update() override;
};

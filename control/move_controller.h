// Drives a body with the mouse in a demo scene: the screen maps onto a 25 × 25 square around
// the world origin, and the buttons spin the controller's own object.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class move_controller : public engine::Component {
public:
    engine::Ref<engine::Transform> bodyT;  // the object moved under the pointer

    static constexpr float kSquare = 25;      // world units the screen spans on each axis
    static constexpr float kSpinSpeed = 500;  // degrees per second while a button is held

protected:
    void Update() override;
};

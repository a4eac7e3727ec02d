// Shows the joystick's state: a knob that sits under the thumb inside the ring (at the ring's
// centre when nobody steers) and an arrow on the ring that points where the tornado is steered.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
}

class JoysticController;

class JoystickKnob : public engine::Component {
public:
    engine::Ref<JoysticController> joystick;
    engine::Ref<engine::Image> knob;
    engine::Ref<engine::Image> direction;  // shown while the stick is pushed
    float reach = 0.72f;                   // share of the ring's half size the knob travels
    float showDirectionFrom = 0.05f;       // stick length below which no direction is shown

    // After the joystick has read this frame's pointer.
    int ExecutionOrder() const override { return 30; }

protected:
    void Update() override;
};

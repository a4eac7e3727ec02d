// Steers the player's tornado from the joystick through the character mover.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class CharacterController;
}

class PlayerMove : public engine::Component {
public:
    float speed = 5;                      // units per second; grows at each level-up
    engine::Vec3 moveDirection{0, 0, 1};  // the last velocity handed to the mover
    engine::Ref<engine::CharacterController> characterMover;

protected:
    void Start() override;
    void Update() override;

private:
    void Move();
};

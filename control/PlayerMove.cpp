// Joystick to velocity: local axes to world, times speed, a constant sink of 5 units/s.
#include "control/PlayerMove.h"

#include "control/JoysticController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "match/GameManager.h"

namespace {

constexpr float kSinkSpeed = 5;  // units per second, keeps the tornado on the ground

}  // namespace

void PlayerMove::Start() {
    characterMover = GetComponent<engine::CharacterController>();
}

void PlayerMove::Update() {
    if (!Singleton<GameManager>::Instance().levelComplite)
        Move();
}

void PlayerMove::Move() {
    JoysticController* joystick = JoysticController::Instance.Get();
    if (!joystick || !characterMover)
        return;
    engine::Vec3 velocity{joystick->Horizontal(), 0, joystick->Vertical()};
    velocity = transform().TransformDirection(velocity);
    velocity *= speed;
    velocity.y -= kSinkSpeed;
    moveDirection = velocity;
    characterMover->Move(velocity * engine::Time::deltaTime());
}

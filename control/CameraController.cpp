// Camera follow.
#include "control/CameraController.h"

#include "engine/core/Time.h"

// Each frame closes deltaTime * smooth of the remaining gap, clamped to the whole gap so it cannot
// overshoot.
void CameraController::Update() {
    if (!target)
        return;
    const engine::Vec3 current = transform().position();
    const engine::Vec3 wanted = target->position() + offset;
    transform().position(current + (wanted - current) * engine::Clamp01(engine::Time::deltaTime() * smooth));
}

// Smoothed following of a target.
#include "control/PlayerNameDraw.h"

#include "engine/core/Time.h"

// The share is clamped to 1: at smooth 5, a frame over 0.2 s lands on the goal, not past it.
void PlayerNameDraw::Update() {
    if (!target)
        return;
    const engine::Vec3 current = transform().position();
    const engine::Vec3 goal = target->position() + offset;
    transform().position(current + (goal - current) * engine::Clamp01(engine::Time::deltaTime() * smooth));
}

// The sway of a two-part body.
#include "control/body.h"

#include "engine/core/Time.h"

// Starts the top at this object's own position, then each frame eases it toward the root, pushes
// it by swayVelocity and tilts top_part by the remaining offset.
void body::OnEnable() {
    topPosition = transform().position();
}

void body::Update() {
    if (!top_part || !top_stabilizer || !root_stabilizer)
        return;
    const float dt = engine::Time::deltaTime();
    const engine::Vec3 r = root_stabilizer->position();
    // The clamp stops a long frame overshooting: mass 1 and dt 0.5 give 1.5, cut to 1.
    const engine::Vec3 a = topPosition + (r - topPosition) * engine::Clamp01(dt * 3 * mass);
    topPosition = a + swayVelocity * 10.f * mass * dt;
    top_stabilizer->position(topPosition);
    const engine::Vec3 d = top_stabilizer->localPosition() - root_stabilizer->localPosition();
    top_part->localRotation(engine::Euler(engine::Vec3(d.z, 0, -d.x) * 6.f * mass));
    swayVelocity =
        swayVelocity + ((root_stabilizer->position() - topPosition) - swayVelocity) * engine::Clamp01(dt * 5);
}

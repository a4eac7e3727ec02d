// Pointer-driven demo of a swaying body.
#include "control/move_controller.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

#include <cmath>

void move_controller::Update() {
    const engine::Camera* camera = engine::Camera::main();
    if (!bodyT || !camera)
        return;
    const engine::Vec2 m = engine::Input::mousePosition();
    const auto W = static_cast<float>(camera->pixelWidth());
    const auto H = static_cast<float>(camera->pixelHeight());
    bodyT->position({(m.x - W / 2) / W * kSquare, 0, (m.y - H / 2) / H * kSquare});
    // The turn about y read from where the object faces: a decomposition into three angles
    // folds y back past ±90 degrees, and the spin would stall there.
    const engine::Vec3 facing = transform().forward();
    const float y = glm::degrees(std::atan2(facing.x, facing.z));
    const float spin = kSpinSpeed * engine::Time::deltaTime();
    if (engine::Input::GetMouseButton(0))
        transform().eulerAngles({0, y + spin, 0});
    if (engine::Input::GetMouseButton(1))
        transform().eulerAngles({0, y - spin, 0});
}

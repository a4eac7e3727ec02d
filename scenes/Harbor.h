// The Harbor arena: quays, piers and a container terminal around the water, about 2,000 props
// of all eight levels, spawn points, the player's tornado and the bots, the camera, the HUD and
// the joystick.
#pragma once

namespace engine {
class Scene;
}

namespace scenes {

void BuildHarbor(engine::Scene& scene);

}  // namespace scenes

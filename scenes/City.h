// The City arena: ground, roads, blocks and parks inside boundary walls, about 2,000 props of
// all eight levels, spawn points, the player's tornado and the bots, the camera, the HUD and the
// joystick.
#pragma once

namespace engine {
class Scene;
}

namespace scenes {

struct CityOptions {
    int extraProps = 0;  // more small street props, spread over the streets (benchmarks)
    int bots = 9;
};

void BuildCity(engine::Scene& scene, const CityOptions& options = {});

}  // namespace scenes

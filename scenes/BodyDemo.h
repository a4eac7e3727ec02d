// A small scene of its own for the swaying funnel: the pointer drags a tornado over a 25 × 25
// square and the mouse buttons turn the view about it.
#pragma once

namespace engine {
class Scene;
}

namespace scenes {

void BuildBodyDemo(engine::Scene& scene);

}  // namespace scenes

// A scene that shows what the renderer draws: a street block with city meshes, a particle
// tornado with its name label, fog and blob shadows. For screenshots and a look at the engine.
#pragma once

namespace engine {
class Scene;
}

namespace scenes {

void BuildRenderDemo(engine::Scene& scene);

}  // namespace scenes

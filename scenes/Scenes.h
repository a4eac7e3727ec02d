// Registers every scene of the game with the scene manager.
#pragma once

namespace engine {
class SceneManager;
}

namespace scenes {

void RegisterAll(engine::SceneManager& manager);

}  // namespace scenes

// The table of scenes the game can load by name.
#include "scenes/Scenes.h"

#include "engine/core/SceneManager.h"

namespace scenes {

void RegisterAll(engine::SceneManager& manager) {
    // A scene with nothing in it: the frame loop alone, for timing and smoke runs.
    manager.RegisterScene("Empty", [](engine::Scene&) {});
}

}  // namespace scenes

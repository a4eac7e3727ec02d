// One prefix for every stored key of the game.
#include "scenes/SaveSettings.h"

#include "engine/core/GameObject.h"
#include "services/SaveManager.h"

namespace scenes {

void CreateSaveManager() {
    auto& saves = engine::GameObject::Create("SaveManager").AddComponent<SaveManager>();
    saves.nameProject = "Whirlwind";
}

}  // namespace scenes

// The restart button.
#include "hud/UtilitieRestart.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "menus/BindClick.h"

#include <string>

// Binds the button on its own object to a reload of the active scene. The scene's name is read at
// the click, so no scene name is stored here.
void UtilitieRestart::Start() {
    restartButton = GetComponent<engine::Button>();
    BindClick(restartButton, *this, &UtilitieRestart::Restart, "restart");
}

void UtilitieRestart::Restart() {
    engine::SceneManager& scenes = engine::SceneManager::Get();
    const std::string active = scenes.ActiveSceneName();
    scenes.LoadScene(active);
}

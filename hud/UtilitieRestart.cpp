// The restart button.
#include "hud/UtilitieRestart.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"

#include <string>

void UtilitieRestart::Start() {
    restartButton = GetComponent<engine::Button>();
    if (!restartButton) {
        engine::Log::Error("UtilitieRestart '{}': no button on this object", gameObject().name);
        return;
    }
    restartButton->onClick.AddListener([self = engine::Ref<UtilitieRestart>(this)] {
        if (self)
            self->Restart();
    });
}

void UtilitieRestart::Restart() {
    engine::SceneManager& scenes = engine::SceneManager::Get();
    const std::string active = scenes.ActiveSceneName();
    scenes.LoadScene(active);
}

// The start screen's buttons: play opens the shop, two buttons open the game's web pages, and
// the settings button shows the settings panel (privacy and, in time, the game's options),
// which its close button hides.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class Button;
class InputField;
}  // namespace engine

class StartMenu : public engine::Component {
public:
    engine::Ref<engine::Button> startButton;
    engine::Ref<engine::Button> privacyPolicyButton;
    engine::Ref<engine::Button> moreGamesButton;
    engine::Ref<engine::Button> settingsButton;
    engine::Ref<engine::InputField> playerNameField;
    engine::Ref<engine::GameObject> privacyPolicyPanel;
    engine::Ref<engine::Button> closePrivacyPolicy;
    std::string privacyPolicy;  // web address of the privacy policy
    std::string moreGames;      // web address of the game's other titles

    // Click handlers.
    void OpenShop();
    void OpenPrivacyPolicy();
    void OpenMoreGames();
    void ShowPrivacyPanel();
    void HidePrivacyPanel();

protected:
    void Start() override;
};

// Start screen buttons, bound at start-up in a fixed order.
#include "menus/StartMenu.h"

#include "engine/core/SceneManager.h"
#include "engine/platform/OpenUrl.h"
#include "menus/BindClick.h"

// Binds five buttons, three of which lead to the Shop scene or a web page while two show and hide
// privacyPolicyPanel. The web addresses are read at the click, so they may be set after Start. The
// panel handlers log an error and return when no panel is set, and the other buttons do not depend
// on it.
void StartMenu::Start() {
    BindClick(startButton, *this, &StartMenu::OpenShop, "start");
    BindClick(privacyPolicyButton, *this, &StartMenu::OpenPrivacyPolicy, "privacy policy");
    BindClick(moreGamesButton, *this, &StartMenu::OpenMoreGames, "more games");
    BindClick(settingsButton, *this, &StartMenu::ShowPrivacyPanel, "settings");
    BindClick(closePrivacyPolicy, *this, &StartMenu::HidePrivacyPanel, "close privacy panel");
}

void StartMenu::OpenShop() {
    engine::SceneManager::Get().LoadScene("Shop");
}

void StartMenu::OpenPrivacyPolicy() {
    engine::OpenUrl::Open(privacyPolicy);
}

void StartMenu::OpenMoreGames() {
    engine::OpenUrl::Open(moreGames);
}

void StartMenu::ShowPrivacyPanel() {
    if (!privacyPolicyPanel) {
        engine::Log::Error("'{}' has no settings panel to show", gameObject().name);
        return;
    }
    // activeInHierarchy is also false when a parent is off, so SetActive may repeat a state the
    // panel already has.
    if (!privacyPolicyPanel->activeInHierarchy())
        privacyPolicyPanel->SetActive(true);
}

void StartMenu::HidePrivacyPanel() {
    if (!privacyPolicyPanel) {
        engine::Log::Error("'{}' has no settings panel to hide", gameObject().name);
        return;
    }
    if (privacyPolicyPanel->activeInHierarchy())
        privacyPolicyPanel->SetActive(false);
}

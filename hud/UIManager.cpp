// HUD read-outs, refreshed when the match reports a change (never polled).
#include "hud/UIManager.h"

#include "control/PlayerController.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "match/GameManager.h"

#include <fmt/format.h>

namespace {

std::string TwoDigits(int value) {
    return value < 10 ? fmt::format("0{}", value) : fmt::format("{}", value);
}

void SetActive(engine::GameObject* object, bool active) {
    if (object)
        object->SetActive(active);
}

engine::GameObject* ParentObject(const engine::Ref<engine::Text>& text) {
    if (!text || !text->transform().parent())
        return nullptr;
    return &text->transform().parent()->gameObject();
}

// Translations arrive with the localization table; until then a key has no text.
std::string Translate(const char* /*key*/) {
    return {};
}

}  // namespace

std::string UIManager::FormatTimer(float minutes, float seconds) {
    return TwoDigits(static_cast<int>(minutes)) + ":" + TwoDigits(static_cast<int>(seconds));
}

std::string UIManager::FormatScore(float score, float needScore) {
    return fmt::format("{:.7g}/{:.7g}", score, needScore);
}

void UIManager::Start() {
    UpdateDieCountText();
    timerPanel = ParentObject(timerText);
    dieCountPanel = ParentObject(dieCountText);
    UpdateScore();
}

void UIManager::UpdateTimerText() {
    if (!timerText)
        return;
    const GameManager& manager = Singleton<GameManager>::Instance();
    timerText->text(FormatTimer(manager.timerMinuts, manager.timerSeconds));
}

void UIManager::UpdateScore() {
    const GameManager& manager = Singleton<GameManager>::Instance();
    if (!scoreText || !manager.playerController)
        return;
    const PlayerController& player = *manager.playerController;
    scoreText->text(player.lvl < manager.maxLvl ? FormatScore(player.Score(), player.getNeedScore())
                                                : Translate("max"));
}

void UIManager::UpdateDieCountText() {
    const GameManager& manager = Singleton<GameManager>::Instance();
    if (!dieCountText || !manager.playerController)
        return;
    dieCountText->text(Translate("DieCount") + std::to_string(manager.playerController->GetDieCount()));
}

void UIManager::ShowPanelDeath() {
    SetActive(deathPanel.Get(), true);
}

void UIManager::HidePanelDeath() {
    SetActive(deathPanel.Get(), false);
}

void UIManager::ComplitePanelShow() {
    SetActive(timerPanel.Get(), false);
    SetActive(dieCountPanel.Get(), false);
    SetActive(ParentObject(scoreText), false);
    SetActive(complitePanel.Get(), true);
}

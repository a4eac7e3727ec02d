// HUD read-outs, refreshed when the match reports a change (never polled), and the HUD's buttons.
#include "hud/UIManager.h"

#include "control/PlayerController.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "match/GameManager.h"
#include "match/Stats.h"
#include "services/GameAudio.h"
#include "services/LocalizationBase.h"

#include <fmt/format.h>

namespace {

// Keeps the HUD in step with the match by redrawing from GameManager's current values when one of
// its events fires. Start binds the listeners and buttons, finds the boxes around two texts, and
// calls the update methods once itself so that the first values do not wait for an event. The
// update methods take no arguments and read from the manager, so repeating one draws the same
// values. At the end ComplitePanelShow swaps the read-outs for the results, and the global
// leaderboard then trades places with that panel.
std::string TwoDigits(int value) {
    return value < 10 ? fmt::format("0{}", value) : fmt::format("{}", value);
}

void SetActive(engine::GameObject* object, bool active) {
    if (object)
        object->SetActive(active);
}

// The box around a text is its parent object. A missing text or parent gives null, which SetActive
// passes over.
engine::GameObject* ParentObject(const engine::Ref<engine::Text>& text) {
    if (!text || !text->transform().parent())
        return nullptr;
    return &text->transform().parent()->gameObject();
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    SetActive(object.Get(), active);
}

// Bound through a Ref: the button may stay in the scene after the HUD has gone.
void OnClick(const engine::Ref<engine::Button>& button, UIManager& manager, void (UIManager::*handler)()) {
    if (!button) {
        engine::Log::Error("the HUD is missing a button for one of its handlers");
        return;
    }
    button->onClick.AddListener([hud = engine::Ref<UIManager>(&manager), handler] {
        if (hud)
            (hud.Get()->*handler)();
    });
}

}  // namespace

// Fractions are cut off, not rounded: 1 minute and 5.9 seconds give 01:05.
std::string UIManager::FormatTimer(float minutes, float seconds) {
    return TwoDigits(static_cast<int>(minutes)) + ":" + TwoDigits(static_cast<int>(seconds));
}

// Shows up to seven significant digits and no trailing zeros: 12.5 and 40 give 12.5/40.
std::string UIManager::FormatScore(float score, float needScore) {
    return fmt::format("{:.7g}/{:.7g}", score, needScore);
}

void UIManager::Start() {
    ListenToTheMatch();
    UpdateDieCountText();
    OnClick(menuButton, *this, &UIManager::OpenMenu);
    OnClick(LvlPlusButton, *this, &UIManager::LvlPlus);
    OnClick(glLeaderBoardButton, *this, &UIManager::OpenGlobalLeaderBoard);
    OnClick(glLeaderBoardButtonClose, *this, &UIManager::CloseGlobalLeaderBoard);
    timerPanel = ParentObject(timerText);
    dieCountPanel = ParentObject(dieCountText);
    UpdateTimerText();  // the match length from the first frame, not an empty box
    UpdateScore();
    UpdateLvlPlusButton();
}

void UIManager::ListenToTheMatch() {
    GameManager& match = Singleton<GameManager>::Instance();
    // Each subscription goes through this helper, so each handler is preceded by a test that the
    // HUD still exists.
    const auto on = [hud = engine::Ref<UIManager>(this)](engine::Event<>& event, void (UIManager::*handler)()) {
        event.AddListener([hud, handler] {
            if (hud)
                (hud.Get()->*handler)();
        });
    };
    on(match.scoreChanged, &UIManager::UpdateScore);
    on(match.playerSwallowed, &UIManager::ShowPanelDeath);
    on(match.playerBack, &UIManager::HidePanelDeath);
    on(match.botSwallowed, &UIManager::UpdateDieCountText);
    on(match.timerChanged, &UIManager::UpdateTimerText);
    on(match.matchComplete, &UIManager::ComplitePanelShow);
    // The R key's gift must light the booster button up at once, not at the next match.
    on(match.boostersChanged, &UIManager::UpdateLvlPlusButton);
}

void UIManager::UpdateTimerText() {
    if (!timerText)
        return;
    const GameManager& manager = Singleton<GameManager>::Instance();
    timerText->text(FormatTimer(manager.timerMinuts, manager.timerSeconds));
    TickLastSeconds(manager.timerMinuts, manager.timerSeconds);
}

void UIManager::UpdateScore() {
    const GameManager& manager = Singleton<GameManager>::Instance();
    if (!scoreText || !manager.playerController)
        return;
    const PlayerController& player = *manager.playerController;
    // At the top level there is no next goal to count towards, so a translated word takes the
    // place of the two numbers.
    scoreText->text(player.lvl < manager.maxLvl ? FormatScore(player.Score(), player.getNeedScore())
                                                : LocalizationBase::GetTranslate("max"));
}

void UIManager::UpdateDieCountText() {
    const GameManager& manager = Singleton<GameManager>::Instance();
    if (!dieCountText || !manager.playerController)
        return;
    dieCountText->text(LocalizationBase::GetTranslate("DieCount") +
                       std::to_string(manager.playerController->GetDieCount()));
}

void UIManager::ShowPanelDeath() {
    SetActive(deathPanel.Get(), true);
}

void UIManager::HidePanelDeath() {
    SetActive(deathPanel.Get(), false);
}

void UIManager::ComplitePanelShow() {
    // A player swallowed in the last seconds would otherwise see the death banner over the results.
    SetActive(deathPanel.Get(), false);
    SetActive(timerPanel.Get(), false);
    SetActive(dieCountPanel.Get(), false);
    // No member keeps the score's box, so it is looked up here.
    SetActive(ParentObject(scoreText), false);
    SetActive(complitePanel.Get(), true);
    GameAudio::Play(GameSound::Results);
}

void UIManager::TickLastSeconds(float minutes, float seconds) {
    // Whole seconds are compared, so several updates within one second tick once. At 5.8 the value
    // 5 is remembered and a tick plays; at 5.2 it is still 5 and nothing sounds. Zero is
    // remembered but silent.
    const int shown = static_cast<int>(seconds);
    if (static_cast<int>(minutes) != 0 || shown == lastSecondShown)
        return;
    lastSecondShown = shown;
    if (shown >= 1 && shown <= kTickedSeconds)
        GameAudio::Play(GameSound::Countdown);
}

void UIManager::UpdateLvlPlusButton() {
    const std::int32_t boosters = Singleton<GameManager>::Instance().AddLvlBoost();
    if (LvlPlusButton)
        LvlPlusButton->interactable(boosters > 0);
    if (lvlAddCountText)
        lvlAddCountText->text(std::to_string(boosters));
}

void UIManager::LvlPlus() {
    GameManager& manager = Singleton<GameManager>::Instance();
    // The count is checked here as well, so the handler does not depend on the button having been
    // disabled.
    if (manager.AddLvlBoost() < 1)
        return;
    const Stats* player = manager.player ? manager.player->gameObject().GetComponent<Stats>() : nullptr;
    if (!player || !manager.playerController) {
        engine::Log::Error("LvlPlus: the match has no player's tornado to level up");
        return;
    }
    // This test stands before the booster is taken, so none is spent at the top level.
    if (player->lvl >= manager.maxLvl)
        return;
    // One overload reads the count and the other stores it: 3 becomes 2. The redraw at the end
    // shows the new count and disables the button at 0.
    manager.AddLvlBoost(manager.AddLvlBoost() - 1);
    manager.playerController->UpdateSize();
    UpdateLvlPlusButton();
}

void UIManager::OpenGlobalLeaderBoard() {
    // Opening requires the board to be hidden and closing requires it to be shown, so a repeated
    // call changes nothing.
    if (!globbalLeaderBoard || globbalLeaderBoard->activeInHierarchy())
        return;
    SetActive(complitePanel, false);
    SetActive(globbalLeaderBoard, true);
    if (menuButton)
        menuButton->gameObject().SetActive(false);
}

void UIManager::CloseGlobalLeaderBoard() {
    // Undoes OpenGlobalLeaderBoard step by step. The two must change together, or something hidden
    // on the way in would stay hidden on the way back.
    if (!globbalLeaderBoard || !globbalLeaderBoard->activeInHierarchy())
        return;
    SetActive(complitePanel, true);
    SetActive(globbalLeaderBoard, false);
    if (menuButton)
        menuButton->gameObject().SetActive(true);
}

void UIManager::OpenMenu() {
    // The pause panel's menu button arrives here too, after MatchPause has dropped its hold.
    engine::SceneManager::Get().LoadScene("Menu");
}

// The in-match screen: timer, the player's score and swallow count, the level-up booster, the
// death panel, the swap to the results at the end of the match, the global leaderboard over
// the results, and the way back to the menu.
#pragma once

#include "engine/core/GameObject.h"
#include "match/Singleton.h"

namespace engine {
class Text;
class Button;
}  // namespace engine

class UIManager : public Singleton<UIManager> {
public:
    engine::Ref<engine::GameObject> complitePanel;
    engine::Ref<engine::Button> menuButton;
    engine::Ref<engine::Text> dieCountText;
    engine::Ref<engine::Text> timerText;
    engine::Ref<engine::Text> lvlAddCountText;
    engine::Ref<engine::Button> LvlPlusButton;
    engine::Ref<engine::GameObject> globbalLeaderBoard;
    engine::Ref<engine::Button> glLeaderBoardButton;
    engine::Ref<engine::Button> glLeaderBoardButtonClose;
    engine::Ref<engine::Text> scoreText;
    engine::Ref<engine::GameObject> deathPanel;
    engine::Ref<engine::GameObject> timerPanel;     // parent of timerText, found at start
    engine::Ref<engine::GameObject> dieCountPanel;  // parent of dieCountText, found at start

    void UpdateTimerText();
    void UpdateScore();
    void UpdateDieCountText();
    void ShowPanelDeath();
    void HidePanelDeath();
    void ComplitePanelShow();
    void UpdateLvlPlusButton();

    // Click handlers.
    void LvlPlus();
    void OpenGlobalLeaderBoard();
    void CloseGlobalLeaderBoard();
    void OpenMenu();

    // Texts formatted as the HUD shows them.
    static std::string FormatTimer(float minutes, float seconds);
    static std::string FormatScore(float score, float needScore);

protected:
    void Start() override;

private:
    // Redraws what the match says changed (GameManager's events), and only then.
    void ListenToTheMatch();

    static constexpr int kTickedSeconds = 5;  // the last seconds of a match tick

    void TickLastSeconds(float minutes, float seconds);

    int lastSecondShown = -1;
};

// The in-match screen: timer, the player's score and swallow count, the death panel, and the
// swap to the results at the end of the match.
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
    engine::Ref<engine::Text> dieCountText;
    engine::Ref<engine::Text> timerText;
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

    // Texts formatted as the HUD shows them.
    static std::string FormatTimer(float minutes, float seconds);
    static std::string FormatScore(float score, float needScore);

protected:
    void Start() override;
};

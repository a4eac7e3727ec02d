// The pause of a match: Esc or P, the pause button, or the window losing focus stop game time
// and show the pause panel (Resume, Restart, Menu and the settings); Resume counts 3-2-1 on real
// time before the match runs again. Esc or P during the count goes back to the panel. The match
// stands still through an engine::GamePause this component holds (game time and game input; the
// panel's own keys are read beneath the hold) and lets go of when it goes.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/GamePause.h"
#include "engine/core/Ref.h"

#include <memory>

namespace engine {
class Button;
class Text;
}  // namespace engine

class ConnectingServer;

class MatchPause : public engine::Component {
public:
    engine::Ref<engine::Button> pauseButton;  // on the HUD, for fingers
    engine::Ref<engine::GameObject> pausePanel;
    engine::Ref<engine::Button> resumeButton;
    engine::Ref<engine::Button> restartButton;
    engine::Ref<engine::Button> menuButton;
    engine::Ref<engine::GameObject> countdownPanel;
    engine::Ref<engine::Text> countdownText;
    engine::Ref<ConnectingServer> connecting;  // restarts go through the connection screen
    int countFrom = 3;                         // seconds of the count before play goes on, >= 0

    bool IsPaused() const { return hold != nullptr; }  // the panel or the count shows
    bool IsCounting() const { return counting; }

    void Pause();
    void Resume();
    void Restart();
    void Menu();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool MatchRunning() const;
    engine::Routine CountIn();
    void EndPause();

    std::unique_ptr<engine::GamePause> hold;
    bool counting = false;
};

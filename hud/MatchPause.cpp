// Pause, the count back in, and leaving a paused match.
#include "hud/MatchPause.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "hud/UIManager.h"
#include "match/GameManager.h"
#include "menus/ConnectingServer.h"
#include "services/GameAudio.h"

#include <string>

namespace {

// Runs the pause as three states kept in two members: running (no hold), panel open (hold set,
// counting false) and counting in (hold set, counting true). Pause takes the hold, Resume starts
// CountIn, and EndPause drops the hold when the count runs out or when Restart or Menu leaves the
// match. Update turns keys and focus loss into the same calls. Pause, Restart and Menu stop the
// routines first; a count left running would later end a pause it no longer belongs to.
void SetActive(engine::GameObject* object, bool active) {
    if (object)
        object->SetActive(active);
}

void OnClick(const engine::Ref<engine::Button>& button, MatchPause& pause, void (MatchPause::*handler)()) {
    if (button)
        button->onClick.AddListener([&pause, handler] { (pause.*handler)(); });
}

}  // namespace

void MatchPause::Start() {
    OnClick(pauseButton, *this, &MatchPause::Pause);
    OnClick(resumeButton, *this, &MatchPause::Resume);
    OnClick(restartButton, *this, &MatchPause::Restart);
    OnClick(menuButton, *this, &MatchPause::Menu);
    // Without a menu scene there is nowhere for that button to go.
    if (menuButton && !engine::SceneManager::Get().HasScene("Menu"))
        menuButton->gameObject().SetActive(false);
    SetActive(pausePanel.Get(), false);
    SetActive(countdownPanel.Get(), false);
    // A finished match has nothing to pause: the button goes when the results come.
    if (auto* manager = engine::FindObjectOfType<GameManager>())
        manager->matchComplete.AddListener([pause = engine::Ref<MatchPause>(this)] {
            if (pause && pause->pauseButton)
                pause->pauseButton->gameObject().SetActive(false);
        });
}

bool MatchPause::MatchRunning() const {
    auto* manager = engine::FindObjectOfType<GameManager>();
    if (!manager || manager->levelComplite)
        return false;
    // Once the connection screen runs, the match is being left.
    return !(connecting && connecting->gameObject().activeInHierarchy());
}

void MatchPause::Update() {
    // Beneath the hold, which hides every key from the game while the pause lasts.
    const engine::InputSystem& keys = engine::InputSystem::Get();
    const bool key = keys.GetKeyDown(engine::Key::Escape) || keys.GetKeyDown(engine::Key::P);
    if (engine::Input::FocusLost()) {
        // Losing focus only leads towards the panel: a running match pauses and a count falls
        // back, while an open panel stays as it is. The return below keeps a key pressed in the
        // same frame from resuming.
        if (MatchRunning() && !(IsPaused() && !counting))
            Pause();
        return;
    }
    if (!key)
        return;
    // With the panel open the key resumes; during the count it falls through to Pause, which
    // brings the panel back.
    if (IsPaused() && !counting)
        Resume();
    else if (MatchRunning())
        Pause();
}

void MatchPause::Pause() {
    if (!MatchRunning())
        return;
    StopAllRoutines();
    counting = false;
    // A pause during the count keeps the hold it already has, so the game does not run for a
    // moment in between.
    if (!hold)
        hold = std::make_unique<engine::GamePause>();
    SetActive(countdownPanel.Get(), false);
    SetActive(pausePanel.Get(), true);
    SetActive(pauseButton ? &pauseButton->gameObject() : nullptr, false);
}

void MatchPause::Resume() {
    // While a count is under way a further call is ignored, so two counts do not overlap.
    if (!IsPaused() || counting)
        return;
    SetActive(pausePanel.Get(), false);
    StartRoutine(CountIn());
}

engine::Routine MatchPause::CountIn() {
    counting = true;
    SetActive(countdownPanel.Get(), true);
    // With countFrom at 3 the text shows 3, 2 and 1; at 0 the loop is skipped and play goes on at
    // once.
    for (int left = countFrom; left > 0; --left) {
        if (countdownText)
            countdownText->text(std::to_string(left));
        GameAudio::Play(GameSound::Countdown);
        // The wait must be on real time, because the hold has stopped game time.
        co_await engine::RealSeconds{1};
    }
    GameAudio::Play(GameSound::CountdownGo);
    EndPause();
}

// Not from inside the count's own routine: it ends by itself there.
void MatchPause::EndPause() {
    counting = false;
    hold.reset();
    SetActive(pausePanel.Get(), false);
    SetActive(countdownPanel.Get(), false);
    SetActive(pauseButton ? &pauseButton->gameObject() : nullptr, true);
}

void MatchPause::Restart() {
    if (!connecting) {
        engine::Log::Error("MatchPause has no connection screen: the match cannot restart");
        return;
    }
    StopAllRoutines();
    EndPause();
    // EndPause has just shown this button again, and the match is now being left.
    SetActive(pauseButton ? &pauseButton->gameObject() : nullptr, false);
    connecting->gameObject().SetActive(true);
    connecting->StartTimer(engine::SceneManager::Get().ActiveSceneName());
}

void MatchPause::Menu() {
    StopAllRoutines();
    EndPause();
    Singleton<UIManager>::Instance().OpenMenu();
}

void MatchPause::OnDestroy() {
    hold.reset();
}

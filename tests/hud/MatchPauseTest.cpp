// The pause as a player meets it: Esc, P, the pause button or a lost focus stop the match; Resume
// counts 3-2-1 on real time before the timer runs again; leaving a paused match leaves no pause.
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "hud/MatchPause.h"
#include "hud/UIManager.h"
#include "match/GameManager.h"
#include "support/ArenaFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Key;
using testing_support::ArenaFixture;

// Converts seconds to steps: 1 s / 0.02 s = 50, so Step(5 * kFramesPerSecond) plays 250 frames.
constexpr int kFramesPerSecond = 50;  // the fixture's 0.02 s frames

// Every test starts from an arena that is loaded and a few frames into its match. Tests act
// through injected input or by calling the MatchPause component, then step the arena and look at
// which named objects can be found, what the timer holds and whether engine::Time is paused.
class MatchPauseTest : public ::testing::Test {
protected:
    void SetUp() override {
        arena.Load();
        arena.Step(5);
    }

    // Looks the component up at each call, so no reference survives a scene reload. The result is
    // dereferenced unchecked, so call it only while the scene holds a MatchPause.
    MatchPause& pause() { return *engine::FindObjectOfType<MatchPause>(); }
    // Folds both timer fields into seconds: 2 min and 5.7 s give 125.7.
    float TimeLeft() const { return arena.manager().timerMinuts * 60 + arena.manager().timerSeconds; }
    static bool Shows(const char* name) { return engine::GameObject::Find(name) != nullptr; }
    std::string Count() const { return pauseComponent()->countdownText->text(); }
    const MatchPause* pauseComponent() const { return engine::FindObjectOfType<MatchPause>(); }

    // Press and release both go in before the single step, so one frame takes the whole tap and no
    // key stays held for the next one.
    void Tap(Key key) {
        engine::Input::InjectKey(key, true);
        engine::Input::InjectKey(key, false);
        arena.Step();
    }
    // The event is zeroed first and only its type and window event are set; the step then lets the
    // match react to it.
    void LoseFocus() {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        engine::Input::InjectEvent(event);
        arena.Step();
    }

    ArenaFixture arena;
};

TEST_F(MatchPauseTest, EscapeStopsTheTimerAndResumeCountsThreeTwoOneBeforeItRunsAgain) {
    EXPECT_FALSE(Shows("PausePanel"));
    EXPECT_TRUE(Shows("PauseButton"));
    Tap(Key::Escape);
    ASSERT_TRUE(Shows("PausePanel"));
    EXPECT_FALSE(Shows("PauseButton"));
    // Read after the frame that paused the match. A stopped timer keeps the very same float, which
    // is why the later checks compare exactly.
    const float paused = TimeLeft();
    const std::string shown = arena.ui().timerText->text();
    arena.Step(5 * kFramesPerSecond);
    EXPECT_EQ(TimeLeft(), paused) << "the timer stands still while paused";
    EXPECT_EQ(arena.ui().timerText->text(), shown);

    Tap(Key::Escape);  // Esc again is Resume
    EXPECT_FALSE(Shows("PausePanel"));
    ASSERT_TRUE(Shows("PauseCountdown"));
    EXPECT_EQ(Count(), "3");
    // Looked at in the middle of each second.
    arena.Step(kFramesPerSecond / 2);
    EXPECT_EQ(Count(), "3");
    // The count is sampled at about 0.5 s, 1.5 s and 2.5 s, so a frame more or less at a change of
    // digit cannot upset the result.
    arena.Step(kFramesPerSecond);
    EXPECT_EQ(Count(), "2");
    arena.Step(kFramesPerSecond);
    EXPECT_EQ(Count(), "1");
    EXPECT_EQ(TimeLeft(), paused) << "nothing moves during the count";
    EXPECT_TRUE(engine::Time::paused());
    // From about 2.5 s this adds 28 frames, 0.56 s, which carries the count just past its third
    // second.
    arena.Step(kFramesPerSecond / 2 + 3);
    EXPECT_FALSE(Shows("PauseCountdown"));
    EXPECT_TRUE(Shows("PauseButton"));
    EXPECT_FALSE(engine::Time::paused());
    arena.Step(kFramesPerSecond);
    // The tolerance covers the few frames that the timer already ran before the last full second
    // was stepped.
    EXPECT_NEAR(TimeLeft(), paused - 1, 0.05f) << "and then the match goes on";
}

TEST_F(MatchPauseTest, PAndThePauseButtonPauseTooAndPOrEscapeDuringTheCountGoBackToThePanel) {
    Tap(Key::P);
    EXPECT_TRUE(Shows("PausePanel"));
    pause().Resume();
    arena.Step();
    EXPECT_TRUE(Shows("PauseCountdown"));
    Tap(Key::P);
    EXPECT_TRUE(Shows("PausePanel")) << "the count is called off";
    EXPECT_FALSE(Shows("PauseCountdown"));
    // Four seconds outlast the whole three-second count, so a count still running unseen would
    // have ended the pause by now.
    arena.Step(4 * kFramesPerSecond);
    EXPECT_TRUE(engine::Time::paused()) << "a called-off count does not end the pause later";

    pause().Resume();
    // 155 frames are 3.1 s: the full count plus a small margin.
    arena.Step(3 * kFramesPerSecond + 5);
    ASSERT_FALSE(engine::Time::paused());
    pause().pauseButton->onClick.Invoke();
    arena.Step();
    EXPECT_TRUE(Shows("PausePanel"));
}

TEST_F(MatchPauseTest, LosingTheFocusPausesAndDuringTheCountGoesBackToThePanel) {
    const float before = TimeLeft();
    LoseFocus();
    EXPECT_TRUE(Shows("PausePanel"));
    arena.Step(kFramesPerSecond);
    // One frame of 0.02 s may still run before the loss takes effect; a timer that kept going
    // would be off by about a second.
    EXPECT_NEAR(TimeLeft(), before, 0.03f);
    LoseFocus();
    EXPECT_TRUE(Shows("PausePanel")) << "a second loss changes nothing";

    pause().Resume();
    // One second in, the count is still running when the focus goes.
    arena.Step(kFramesPerSecond);
    LoseFocus();
    EXPECT_TRUE(Shows("PausePanel"));
    EXPECT_FALSE(Shows("PauseCountdown"));
}

TEST_F(MatchPauseTest, NoPauseOnceTheMatchIsOver) {
    ASSERT_TRUE(Shows("PauseButton"));
    arena.manager().timerMinuts = 0;
    // Less than one 0.02 s frame remains, so the match ends by its own timer within the next
    // steps.
    arena.manager().timerSeconds = 0.01f;
    arena.Step(3);
    // Has to hold first, or the missing panel below would say nothing about a finished match.
    ASSERT_TRUE(arena.manager().levelComplite);
    EXPECT_FALSE(Shows("PauseButton")) << "the results offer no pause";
    Tap(Key::Escape);
    LoseFocus();
    EXPECT_FALSE(Shows("PausePanel"));
    EXPECT_FALSE(engine::Time::paused());
}

TEST_F(MatchPauseTest, RestartLeavesThePauseForTheConnectionScreen) {
    Tap(Key::Escape);
    pause().Restart();
    arena.Step();
    EXPECT_FALSE(engine::Time::paused()) << "the connection screen runs on game time";
    EXPECT_FALSE(Shows("PausePanel"));
    EXPECT_TRUE(Shows("ConnectingServer"));
    // The connection screen is up by now, and Escape must not bring the panel back over it.
    Tap(Key::Escape);
    EXPECT_FALSE(Shows("PausePanel")) << "a match being left is not paused again";
}

TEST_F(MatchPauseTest, AnArenaThatGoesTakesItsPauseWithIt) {
    Tap(Key::Escape);
    ASSERT_TRUE(engine::Time::paused());
    // The scene is replaced while paused. The state is read from engine::Time and not from the
    // component, so a pause that outlived its scene would show here.
    arena.Reload();
    arena.Step();
    EXPECT_FALSE(engine::Time::paused());
    EXPECT_FALSE(Shows("PausePanel"));
}

TEST_F(MatchPauseTest, WithoutAMenuSceneThePanelOffersNoMenuButton) {
    Tap(Key::Escape);
    EXPECT_TRUE(Shows("ResumeButton"));
    EXPECT_TRUE(Shows("PauseRestartButton"));
    // Compared with the scene list instead of a fixed false, so the check holds whether or not a
    // Menu scene is registered.
    EXPECT_EQ(Shows("PauseMenuButton"), engine::SceneManager::Get().HasScene("Menu"));
}

}  // namespace

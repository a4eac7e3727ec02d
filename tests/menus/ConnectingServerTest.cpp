// The connection screen's progress by frame time and the load that follows it, and the location
// panel that starts it.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menus/ChooseLevelPanel.h"
#include "menus/ConnectingServer.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::GameObject;

// Shared setup: an engine at 60 frames per second and two empty target scenes whose loaders only
// write their name into loads. The tests can therefore check which scene was loaded and how often.
class ConnectingServerTest : public ::testing::Test {
protected:
    explicit ConnectingServerTest(float frameTime = 1.f / 60.f) : engine(frameTime) {
        // The name is captured by value because the loop variable is gone by the time a loader
        // runs.
        for (const char* name : {"Next", "Other"})
            engine.Scenes().RegisterScene(name, [this, name](engine::Scene&) { loads.push_back(name); });
    }

    // A screen with a bar and a percentage; `connectingTime` seconds long.
    void Build(float connectingTime) {
        engine.Load("Here", [this, connectingTime](engine::Scene&) {
            auto& object = GameObject::Create("ConnectingServer");
            object.AddComponent<engine::RectTransform>();
            screen = &object.AddComponent<ConnectingServer>();
            screen->connectingTime = connectingTime;
            auto& bar = GameObject::Create("Bar", &object.transform());
            bar.AddComponent<engine::RectTransform>();
            screen->bar = &bar.AddComponent<engine::Image>();
            // Starts empty, so any fill seen later was set by the screen.
            screen->bar->fillAmount(0);
            auto& text = GameObject::Create("Procent", &object.transform());
            text.AddComponent<engine::RectTransform>();
            screen->procent = &text.AddComponent<engine::Text>();
        });
        engine.Step();  // a press comes in a frame, which has a frame time
    }

    // Needs a living screen, so it must not be called once the next scene has replaced it.
    std::string Procent() const { return screen->procent->text(); }

    testing_support::EngineFixture engine;
    // Becomes empty when the screen goes with its scene, which is how the tests see that the
    // change has happened.
    engine::Ref<ConnectingServer> screen;
    std::vector<std::string> loads;
};

TEST_F(ConnectingServerTest, ProgressShowsTheFirstFramesTimeAndTheSceneLoadsOneStepAfterTheTimeIsUp) {
    Build(3);
    screen->StartTimer("Next");
    // The fraction is cut off, not rounded; 0.55 rounded would already show 1%.
    EXPECT_EQ(Procent(), "0%") << "the first step adds one frame: 1/180 is 0.55 %";
    EXPECT_NEAR(screen->bar->fillAmount(), 1.f / 180, 1e-6);
    int steps = 1;  // StartTimer ran the first
    // Also stops if the screen disappears early, so the assertion below reports it instead of the
    // loop using a dead object.
    while (screen && screen->elapsed < screen->connectingTime) {
        engine.Step();
        ++steps;
    }
    ASSERT_TRUE(screen);
    // Adding 1/60 repeatedly as a float can reach 3 one step early or late.
    EXPECT_NEAR(steps, 180, 1) << "three seconds at 60 frames per second";
    EXPECT_TRUE(loads.empty()) << "the step that reaches the time only shows it";
    EXPECT_EQ(Procent(), "100%");
    engine.Step();
    EXPECT_EQ(loads, std::vector<std::string>{"Next"});
    EXPECT_FALSE(screen) << "the new scene replaced the screen";
}

TEST_F(ConnectingServerTest, TheTextRisesByAboutOnePercentEverySecondFrame) {
    Build(3);
    screen->StartTimer("Next");
    // StartTimer has counted one frame and this is the second: 2/180 is 1.11 %, shown as 1%. Two
    // more make 4/180, or 2.22 %, shown as 2%.
    engine.Step();
    EXPECT_EQ(Procent(), "1%");
    engine.Step(2);
    EXPECT_EQ(Procent(), "2%");
}

TEST_F(ConnectingServerTest, ALongLastFrameOvershootsTheTextButNotTheBar) {
    Build(3);
    // StartTimer goes on from this value. Its own step adds 1/60 and gives about 2.967, still
    // below 3. The long frame then adds 0.15 and gives about 3.117, which is 103.9 % and is shown
    // as 103%, while the bar stops at 1.
    screen->elapsed = 2.95f;
    engine.App().Options().fixedDeltaTime = 0.15f;
    screen->StartTimer("Next");  // the first step runs at once with the last frame's time
    engine.Step();
    ASSERT_TRUE(screen);
    EXPECT_EQ(Procent(), "103%");
    EXPECT_FLOAT_EQ(screen->bar->fillAmount(), 1);
    EXPECT_TRUE(loads.empty());
    engine.Step();
    EXPECT_EQ(loads.size(), 1u);
}

TEST_F(ConnectingServerTest, NoTimeToWaitLoadsAtTheFirstStepAndWritesNoProgress) {
    for (float time : {0.f, -1.f}) {
        // Both rounds share one fixture, so the load of the round before must not be counted
        // again.
        loads.clear();
        Build(time);
        screen->procent->text("untouched");
        screen->StartTimer("Next");
        // The time is already up at the first step, so the text is skipped. It can still be read
        // here because the screen stays until the next frame.
        EXPECT_EQ(Procent(), "untouched") << time;
        engine.Step();
        EXPECT_EQ(loads.size(), 1u) << time;
    }
}

TEST_F(ConnectingServerTest, ASceneTheGameDoesNotHaveIsRefusedWithOneErrorLine) {
    Build(0);
    engine::LogCapture log;
    screen->StartTimer("Nowhere");
    // Several frames pass so that a request repeated in each of them would show up as more than
    // one error.
    engine.Step(5);
    EXPECT_EQ(log.CountErrors(), 1);
    EXPECT_TRUE(screen) << "the screen stays where it is";
}

TEST_F(ConnectingServerTest, ASecondStartContinuesTheTimeAndCountsItTwicePerFrame) {
    Build(3);
    screen->StartTimer("Next");
    screen->StartTimer("Next");
    // Both calls run a first step at once, and the second does not reset the time. After that two
    // timers run side by side, so one frame adds 2/60 and the total becomes 4/60.
    EXPECT_NEAR(screen->elapsed, 2.f / 60, 1e-6);
    engine.Step();
    EXPECT_NEAR(screen->elapsed, 4.f / 60, 1e-6);
}

TEST_F(ConnectingServerTest, EachLocationButtonOpensItsOwnSceneAndHidesThePanelsParent) {
    for (const std::string wanted : {"Next", "Other"}) {
        loads.clear();
        engine::Ref<ChooseLevelPanel> panel;
        engine::Ref<GameObject> holder;
        engine.Load("Here", [&](engine::Scene&) {
            auto& connecting = GameObject::Create("ConnectingServer");
            connecting.AddComponent<engine::RectTransform>();
            auto& screenPart = connecting.AddComponent<ConnectingServer>();
            // Three frames at 1/60 s, well within the ten steps below.
            screenPart.connectingTime = 0.05f;
            // Starts hidden, so the press itself has to show the screen.
            connecting.SetActive(false);
            holder = &GameObject::Create("Holder");
            auto& object = GameObject::Create("ChooseLevelPanel", &holder->transform());
            panel = &object.AddComponent<ChooseLevelPanel>();
            panel->connecting = &screenPart;
            for (const char* name : {"Next", "Other"}) {
                auto& buttonObject = GameObject::Create(std::string(name) + "Button", &object.transform());
                buttonObject.AddComponent<engine::RectTransform>();
                panel->buttons.push_back({&buttonObject.AddComponent<engine::Button>(), name});
            }
        });
        // The index follows the order in which the buttons were added above. The checks up to the
        // step must come first, because the load then removes the panel together with its scene.
        panel->buttons[wanted == "Next" ? 0 : 1].button->onClick.Invoke();
        EXPECT_FALSE(holder->activeSelf()) << wanted;
        EXPECT_TRUE(panel->connecting->gameObject().activeSelf()) << wanted;
        EXPECT_EQ(panel->connecting->sceneName, wanted);
        engine.Step(10);
        // Comparing the whole list also rules out a second load and a load of the other location.
        EXPECT_EQ(loads, std::vector<std::string>{wanted});
    }
}

TEST_F(ConnectingServerTest, TheLocationsNameIsReadAtThePressAndABadIndexIsRefused) {
    engine::Ref<ChooseLevelPanel> panel;
    engine.Load("Here", [&](engine::Scene&) {
        auto& connecting = GameObject::Create("ConnectingServer");
        auto& screenPart = connecting.AddComponent<ConnectingServer>();
        auto& object = GameObject::Create("ChooseLevelPanel");
        panel = &object.AddComponent<ChooseLevelPanel>();
        panel->connecting = &screenPart;
        auto& buttonObject = GameObject::Create("Button", &object.transform());
        buttonObject.AddComponent<engine::RectTransform>();
        panel->buttons.push_back({&buttonObject.AddComponent<engine::Button>(), "Next"});
    });
    // Changed after the button was set up, so a name stored at that time would still open "Next".
    panel->buttons[0].locationName = "Other";
    engine::LogCapture log;
    // With a single button, 1 is the first index past the end and -1 the first before the start;
    // each has to log its own error.
    panel->ChooseLocation(1);
    panel->ChooseLocation(-1);
    EXPECT_EQ(log.CountErrors(), 2);
    // A valid press still works after the two refused calls.
    panel->buttons[0].button->onClick.Invoke();
    EXPECT_EQ(panel->connecting->sceneName, "Other");
}

}  // namespace

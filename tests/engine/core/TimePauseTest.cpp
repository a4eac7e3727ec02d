// Pausing the game by holds: what stops, what runs on, and when it starts again.
#include "engine/core/GamePause.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using engine::Time;

// Holds GamePause objects alive to stop the game and destroys them to let it run again, stepping
// the engine in between. Game time, its delta and key state are read after the steps, since that
// is where a change of pause shows. Pauses stack: the game resumes only when the last one is gone.
TEST(GamePauseHolds, NestedPausesStopGameTimeAndInputUntilTheLastEnds) {
    testing_support::EngineFixture app(0.02f);
    engine::Input::InjectKey(engine::Key::W, true);
    app.Step(5);
    ASSERT_TRUE(engine::Input::GetKey(engine::Key::W));
    const float before = Time::time();
    auto pause = std::make_unique<engine::GamePause>();
    auto ad = std::make_unique<engine::GamePause>();
    app.Step(10);
    // Ten running frames would have added 0.2 s; exact equality is right because nothing at all
    // may be added.
    EXPECT_EQ(Time::time(), before);
    EXPECT_EQ(Time::deltaTime(), 0.f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.02f) << "real time runs on";
    EXPECT_FALSE(engine::Input::GetKey(engine::Key::W)) << "the game reads no keys";

    ad.reset();
    app.Step(1);
    EXPECT_TRUE(Time::paused()) << "the other pause still stands";
    EXPECT_EQ(Time::time(), before);
    pause.reset();
    app.Step(1);
    EXPECT_FALSE(Time::paused());
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.02f);
    EXPECT_TRUE(engine::Input::GetKey(engine::Key::W)) << "a key still held reads held again";
}

TEST(GamePauseHolds, APauseOutlastsTheTimeScale) {
    testing_support::EngineFixture app(0.02f);
    const engine::GamePause pause;
    Time::timeScale(2);
    app.Step(2);
    // Without the pause, a scale of 2 would make this 0.04.
    EXPECT_EQ(Time::deltaTime(), 0.f);
}

}  // namespace

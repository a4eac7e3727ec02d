// Routines: first step at once, each kind of wait, stopping, deactivation and destruction.
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using testing_support::EngineFixture;

// Runs coroutines through whole engine frames and reads the order of events from the strings that
// Host's routines and its Update append to one list. RoutineTest loads a scene with one Host; the
// tests start routines on it or on objects of their own, then step the engine so that waits can
// elapse. A shared counter and the scene manager's routine count show whether ended routines were
// really let go.
class Host : public engine::Component {
public:
    std::vector<std::string> steps;

    engine::Routine Frames() {
        steps.push_back("begin");
        co_await engine::NextFrame{};
        steps.push_back("after frame");
        co_await engine::EndOfFrame{};
        steps.push_back("end of frame");
    }

    engine::Routine WaitGame(float seconds) {
        co_await engine::Seconds{seconds};
        steps.push_back("game time");
    }

    engine::Routine WaitReal(float seconds) {
        co_await engine::RealSeconds{seconds};
        steps.push_back("real time");
    }

    // Holds a resource in its frame so that a leak would show under LeakSanitizer.
    engine::Routine Forever(std::shared_ptr<int> resource) {
        // The count goes up before the wait, so the first increment happens inside StartRoutine
        // and each later one at the end of a frame.
        for (;;) {
            ++*resource;
            co_await engine::EndOfFrame{};
        }
    }

protected:
    void Update() override { steps.push_back("update"); }
};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.Load("Arena", [this](engine::Scene&) { host = &GameObject::Create("host").AddComponent<Host>(); });
    }
    // The fixed frame of 0.1 s makes waits countable in steps: 0.25 s is over on the third one.
    EngineFixture engine{0.1f};
    // Filled in while the scene loads; the scene owns the object, so this must not be used after
    // the object is destroyed.
    Host* host = nullptr;
};

TEST_F(RoutineTest, FirstStepRunsAtOnceThenFrameAndEndOfFrameWaitsResumeInTheirPhases) {
    host->StartRoutine(host->Frames());
    EXPECT_EQ(host->steps, (std::vector<std::string>{"begin"}));
    engine.Step();
    // NextFrame resumes after Update in the same step, and an EndOfFrame awaited from there still
    // resumes before that step is over, so a single step finishes the routine.
    EXPECT_EQ(host->steps, (std::vector<std::string>{"begin", "update", "after frame", "end of frame"}));
    EXPECT_EQ(engine.Scenes().Routines().Count(), 0);
}

TEST_F(RoutineTest, GameSecondsStallAtTimeScaleZeroWhileRealSecondsGoOn) {
    engine::Time::timeScale(0);
    host->StartRoutine(host->WaitGame(0.25f));
    host->StartRoutine(host->WaitReal(0.25f));
    engine.Step(2);
    // Each step adds one "update", so exactly two entries after two steps leave no room for a
    // resumed wait.
    EXPECT_TRUE(host->steps.size() == 2 && host->steps.back() == "update") << "nothing resumed after 0.2 s";
    engine.Step(1);
    EXPECT_EQ(host->steps.back(), "real time");
    engine.Step(20);
    // Twenty-one steps since the check at 0.2 s are over 2 s of real time but 0 s of game time, so
    // the game wait has not moved at all.
    EXPECT_EQ(std::count(host->steps.begin(), host->steps.end(), "game time"), 0);
    engine::Time::timeScale(1);
    engine.Step(3);
    EXPECT_EQ(host->steps.back(), "game time");
}

TEST_F(RoutineTest, GameSecondsFollowTheTimeScale) {
    engine::Time::timeScale(0.5f);
    host->StartRoutine(host->WaitGame(0.2f));  // 0.05 game seconds per frame
    // Three frames make 0.15 game seconds, short of 0.2; the fourth reaches it.
    engine.Step(3);
    EXPECT_EQ(std::count(host->steps.begin(), host->steps.end(), "game time"), 0);
    engine.Step(1);
    EXPECT_EQ(host->steps.back(), "game time");
}

TEST_F(RoutineTest, StopAllDeactivationAndDestructionEachEndRoutinesAndFreeTheirFrames) {
    struct Case {
        const char* how;
        std::function<void(Host&)> end;
    };
    const Case cases[] = {
        {"StopAllRoutines", [](Host& h) { h.StopAllRoutines(); }},
        {"deactivation", [](Host& h) { h.gameObject().SetActive(false); }},
        {"destruction", [](Host& h) { engine::Destroy(h.gameObject()); }},
    };
    for (const Case& c : cases) {
        auto& other = GameObject::Create(c.how).AddComponent<Host>();
        auto resource = std::make_shared<int>(0);
        other.StartRoutine(other.Forever(resource));
        other.StartRoutine(other.Forever(resource));
        engine.Step();
        // Two routines each count once on starting and once at the end of the frame: 2 + 2 = 4.
        EXPECT_EQ(*resource, 4) << c.how;
        c.end(other);
        // Routines still alive would raise the count to 8 in these two frames.
        engine.Step(2);
        EXPECT_EQ(*resource, 4) << c.how;
        // Each coroutine frame holds its own copy of the shared pointer, so a count of 1 means
        // both frames are destroyed and only the local pointer is left.
        EXPECT_EQ(resource.use_count(), 1) << c.how << ": the routine frames still hold the resource";
    }
    EXPECT_EQ(engine.Scenes().Routines().Count(), 0);
}

TEST_F(RoutineTest, RoutineThatStopsItsOwnComponentWhileRunningEndsCleanly) {
    struct SelfStopper : engine::Component {
        int runs = 0;
        engine::Routine Run() {
            for (;;) {
                ++runs;
                // The stop comes from inside the running coroutine, which goes on using its frame
                // until the co_await below, so the frame has to outlive this call.
                if (runs == 2)
                    StopAllRoutines();
                co_await engine::NextFrame{};
            }
        }
    };
    auto& stopper = GameObject::Create("stopper").AddComponent<SelfStopper>();
    stopper.StartRoutine(stopper.Run());
    engine.Step(5);
    // The first run happens on starting and the second in the first step; the other four steps
    // must add none.
    EXPECT_EQ(stopper.runs, 2);
    EXPECT_EQ(engine.Scenes().Routines().Count(), 0);
}

TEST_F(RoutineTest, InactiveObjectCannotStartARoutine) {
    auto& sleeper = GameObject::Create("sleeper").AddComponent<Host>();
    sleeper.gameObject().SetActive(false);
    engine::LogCapture log;
    sleeper.StartRoutine(sleeper.Frames());
    // A started routine writes "begin" at once, so an empty list shows that the body was never
    // entered.
    EXPECT_TRUE(sleeper.steps.empty());
    EXPECT_EQ(log.CountErrors(), 1);
}

}  // namespace

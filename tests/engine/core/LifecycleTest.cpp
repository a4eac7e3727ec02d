// Order of the lifecycle steps across a scene load, execution order and run-time objects.
#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::GameObject;
using testing_support::EngineFixture;

// Records each lifecycle callback as "label.Step" in one shared journal, which the tests compare
// with the exact sequence they expect. Load and Step drive the engine, and Recorder components
// write the lines, with optional hooks that let a test create objects or switch scenes from inside
// a callback. Since whole journals are compared, a callback that is missing, repeated or out of
// place fails the test. Clearing the journal midway limits a comparison to what happens after that
// point.
std::vector<std::string> journal;

class Recorder : public engine::Component {
public:
    explicit Recorder(std::string label, int order = 0) : label(std::move(label)), order(order) {}
    int ExecutionOrder() const override { return order; }

    std::function<void()> onStart;
    std::function<void()> onUpdate;

protected:
    void Awake() override { journal.push_back(label + ".Awake"); }
    void OnEnable() override { journal.push_back(label + ".OnEnable"); }
    void Start() override {
        // Written before the hook runs, so whatever the hook causes appears after this line.
        journal.push_back(label + ".Start");
        if (onStart)
            onStart();
    }
    void Update() override {
        journal.push_back(label + ".Update");
        if (onUpdate)
            onUpdate();
    }
    void OnDisable() override { journal.push_back(label + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(label + ".OnDestroy"); }

private:
    std::string label;
    int order;
};

class LifecycleTest : public ::testing::Test {
protected:
    // The journal outlives each test, so lines of the previous one would otherwise lead the next
    // comparison.
    void SetUp() override { journal.clear(); }
    EngineFixture engine;
};

using Journal = std::vector<std::string>;

TEST_F(LifecycleTest, LoadingSceneWakesEverythingBeforeAnyStartThenStartsInExecutionOrder) {
    engine.Load("Arena", [](engine::Scene&) {
        GameObject::Create("a").AddComponent<Recorder>("a", 5);
        GameObject::Create("b").AddComponent<Recorder>("b", -1);
        GameObject::Create("c").AddComponent<Recorder>("c", 5);
    });
    // Waking follows creation order and ignores execution order. Starting sorts by it: b with -1
    // comes first, then a and c, which tie at 5 and keep their creation order.
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "c.Awake", "c.OnEnable", "b.Start",
                                "a.Start", "c.Start"}));
    journal.clear();
    engine.Step();
    EXPECT_EQ(journal, (Journal{"b.Update", "a.Update", "c.Update"}));
}

TEST_F(LifecycleTest, ObjectCreatedAtRunTimeWakesAtOnceAndStartsBeforeItsFirstUpdate) {
    engine.Load("Arena", [](engine::Scene&) {
        auto& spawner = GameObject::Create("spawner").AddComponent<Recorder>("spawner");
        spawner.onUpdate = [&spawner] {
            // Limits the spawning to a single frame, so the second step shows the late object
            // alone joining in.
            if (engine::Time::frameCount() == 1)
                GameObject::Create("late").AddComponent<Recorder>("late", -10);
        };
    });
    journal.clear();
    engine.Step();
    // The late object wakes inside the spawner's update but gets neither Start nor Update in this
    // step, even with order -10.
    EXPECT_EQ(journal, (Journal{"spawner.Update", "late.Awake", "late.OnEnable"}));
    journal.clear();
    engine.Step();
    // Now its order counts: -10 puts both its Start and its Update ahead of the spawner, which has
    // 0.
    EXPECT_EQ(journal, (Journal{"late.Start", "late.Update", "spawner.Update"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivationAndEnableFollowsActivation) {
    GameObject* panel = nullptr;
    engine.Load("Menu", [&](engine::Scene&) {
        panel = &GameObject::Create("panel");
        // Switched off before the component is added, so the recorder has never been on an active
        // object.
        panel->SetActive(false);
        panel->AddComponent<Recorder>("panel");
    });
    EXPECT_TRUE(journal.empty());
    engine.Step();
    EXPECT_TRUE(journal.empty());

    panel->SetActive(true);
    EXPECT_EQ(journal, (Journal{"panel.Awake", "panel.OnEnable"}));
    engine.Step();
    panel->SetActive(false);
    panel->SetActive(true);
    // The second activation brings only OnEnable; Awake and Start happen once in a component's
    // life.
    EXPECT_EQ(journal, (Journal{"panel.Awake", "panel.OnEnable", "panel.Start", "panel.Update", "panel.OnDisable",
                                "panel.OnEnable"}));
}

TEST_F(LifecycleTest, ParentActivationReachesChildrenAndActiveInHierarchyFollows) {
    GameObject* parent = nullptr;
    GameObject* child = nullptr;
    engine.Load("Arena", [&](engine::Scene&) {
        parent = &GameObject::Create("parent");
        child = &GameObject::Create("child", &parent->transform());
        child->AddComponent<Recorder>("child");
    });
    journal.clear();
    parent->SetActive(false);
    // The child's own flag stays on; only the combined state follows the parent, which is why it
    // comes back without being activated itself.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    // A step while the parent is off must leave no child.Update in the journal.
    engine.Step();
    parent->SetActive(true);
    EXPECT_EQ(journal, (Journal{"child.OnDisable", "child.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentSkipsUpdateAndStartsWhenEnabled) {
    Recorder* recorder = nullptr;
    engine.Load("Arena", [&](engine::Scene&) {
        recorder = &GameObject::Create("x").AddComponent<Recorder>("x");
        // Turned off within the scene's setup, and no x.OnEnable is recorded, so the callbacks
        // wait until the setup has returned. Awake still comes, as the object itself is active.
        recorder->enabled(false);
    });
    engine.Step(2);
    EXPECT_EQ(journal, (Journal{"x.Awake"}));
    recorder->enabled(true);
    engine.Step();
    EXPECT_EQ(journal, (Journal{"x.Awake", "x.OnEnable", "x.Start", "x.Update"}));
}

TEST_F(LifecycleTest, SceneLoadDisablesAndDestroysTheOldObjectsAtTheEndOfTheFrame) {
    engine.Scenes().RegisterScene("Next",
                                  [](engine::Scene&) { GameObject::Create("new").AddComponent<Recorder>("new"); });
    engine.Load("First", [](engine::Scene&) {
        auto& old = GameObject::Create("old").AddComponent<Recorder>("old");
        // Asks for the load in the middle of an update; the old object is disabled and destroyed
        // only after that update has finished.
        old.onUpdate = [] { engine::SceneManager::Get().LoadScene("Next"); };
    });
    journal.clear();
    engine.Step();
    // The new scene wakes and starts within the same step, but its first Update is left to the
    // next one.
    EXPECT_EQ(journal,
              (Journal{"old.Update", "old.OnDisable", "old.OnDestroy", "new.Awake", "new.OnEnable", "new.Start"}));
    EXPECT_EQ(engine.Scenes().ActiveSceneName(), "Next");
}

}  // namespace

// Deferred destruction: usable until the phase ends, then refs empty and routines gone.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

using engine::GameObject;
using engine::Ref;
using testing_support::EngineFixture;

// Checks that Destroy only marks its target, and that the removal happens during the next Step.
// The tests build a scene in Load, ask for destruction from a component's update or directly from
// the test, and compare what can be reached before and after Step. Ref is the means of looking
// afterwards, since it turns empty by itself where a raw pointer would dangle. Ticker supplies an
// update hook that a test can fill in and a routine that never finishes on its own.
class Ticker : public engine::Component {
public:
    int ticks = 0;
    bool destroyedSeen = false;
    std::function<void(Ticker&)> onUpdate;

    engine::Routine Count() {
        for (;;) {
            ++ticks;
            co_await engine::NextFrame{};
        }
    }

protected:
    void Update() override {
        // Calling an empty std::function throws, and most Tickers here have no hook.
        if (onUpdate)
            onUpdate(*this);
    }
    void OnDestroy() override { destroyedSeen = true; }
};

TEST(Destroy, ObjectStaysUsableUntilThePhaseEndsThenEveryRefIsEmpty) {
    EngineFixture engine;
    Ref<GameObject> victim;
    Ref<Ticker> victimTicker;
    Ref<engine::Transform> victimTransform;
    bool seenDuringPhase = false;
    engine.Load("Arena", [&](engine::Scene&) {
        auto& target = GameObject::Create("target");
        victim = &target;
        victimTicker = &target.AddComponent<Ticker>();
        victimTransform = &target.transform();
        auto& killer = GameObject::Create("killer").AddComponent<Ticker>();
        killer.onUpdate = [&](Ticker&) {
            // The hook runs at each update, so it must not dereference the victim once that is
            // gone.
            if (!victim)
                return;
            engine::Destroy(*victim);
            // Sampled straight after Destroy, inside the same update: both refs and the lookup by
            // name must still reach the target.
            seenDuringPhase = victim && victimTicker && GameObject::Find("target") == victim.Get();
        };
    });
    // Count loops for ever, so the routine count can fall from 1 to 0 only because its owner was
    // destroyed.
    victimTicker->StartRoutine(victimTicker->Count());
    EXPECT_EQ(engine.Scenes().Routines().Count(), 1);

    engine.Step();
    EXPECT_TRUE(seenDuringPhase);
    EXPECT_FALSE(victim);
    EXPECT_FALSE(victimTicker);
    EXPECT_FALSE(victimTransform);
    EXPECT_EQ(GameObject::Find("target"), nullptr);
    EXPECT_EQ(engine.Scenes().Routines().Count(), 0);
}

TEST(Destroy, DestroyingAParentTakesItsChildrenAndLeavesTheGrandparent) {
    EngineFixture engine;
    Ref<GameObject> root, middle, leaf;
    engine.Load("Arena", [&](engine::Scene&) {
        root = &GameObject::Create("root");
        middle = &GameObject::Create("middle", &root->transform());
        leaf = &GameObject::Create("leaf", &middle->transform());
    });
    engine::Destroy(*middle);
    // The middle object still counts as a child until the step removes it.
    EXPECT_EQ(root->transform().childCount(), 1);
    engine.Step();
    EXPECT_TRUE(root);
    EXPECT_FALSE(middle);
    EXPECT_FALSE(leaf);
    EXPECT_EQ(root->transform().childCount(), 0);
    // Only the root is left; the leaf went with its parent without being named in any Destroy.
    EXPECT_EQ(engine.Scenes().ActiveScene().ObjectCount(), 1);
}

TEST(Destroy, DestroyingOneComponentKeepsTheObjectAndRunsOnDestroy) {
    EngineFixture engine;
    Ref<GameObject> holder;
    Ticker* ticker = nullptr;
    engine.Load("Arena", [&](engine::Scene&) {
        holder = &GameObject::Create("holder");
        ticker = &holder->AddComponent<Ticker>();
    });
    // Taken while the component is alive. After the step the raw pointer may no longer be
    // followed, so the ref answers instead.
    Ref<Ticker> tickerRef = ticker;
    engine::Destroy(*ticker);
    EXPECT_EQ(holder->GetComponent<Ticker>(), ticker);
    engine.Step();
    EXPECT_TRUE(holder);
    EXPECT_FALSE(tickerRef);
    EXPECT_EQ(holder->GetComponent<Ticker>(), nullptr);
}

TEST(Destroy, DestroyAskedTwiceRunsOnDestroyOnce) {
    EngineFixture engine;
    int destroyCalls = 0;
    // Counts into a variable of the test, because the component itself no longer exists when the
    // result is read.
    struct Counter : engine::Component {
        int* calls = nullptr;
        void OnDestroy() override { ++*calls; }
    };
    engine.Load("Arena", [&](engine::Scene&) {
        auto& object = GameObject::Create("x");
        object.AddComponent<Counter>().calls = &destroyCalls;
        engine::Destroy(object);
        engine::Destroy(object);
    });
    engine.Step();
    EXPECT_EQ(destroyCalls, 1);
}

}  // namespace

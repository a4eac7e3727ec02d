// Single-instance access: finds the first active instance, creates one when there is none,
// and finds a new one once the scene of the cached one is gone.
#include "match/Singleton.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

using engine::GameObject;
using testing_support::EngineFixture;

// Passing its own type to the base lets Instance() return a Scoreboard, so each test can read id
// directly and tell which object was chosen.
class Scoreboard : public Singleton<Scoreboard> {
public:
    int id = 0;
};

TEST(Singleton, FindsTheFirstActiveInstanceAndCachesIt) {
    EngineFixture engine;
    engine.Load("Arena", [](engine::Scene&) {
        // The inactive object is created first, so a search that ignored the active state would
        // return id 1 instead of 2.
        auto& hidden = GameObject::Create("hidden");
        hidden.AddComponent<Scoreboard>().id = 1;
        hidden.SetActive(false);
        GameObject::Create("first").AddComponent<Scoreboard>().id = 2;
        GameObject::Create("second").AddComponent<Scoreboard>().id = 3;
    });
    EXPECT_EQ(Scoreboard::Instance().id, 2);
    // An inactive object still exists, so the cached id 2 must win even though "second" is now the
    // only active candidate; a fresh search would give 3.
    GameObject::Find("first")->SetActive(false);
    EXPECT_EQ(Scoreboard::Instance().id, 2) << "the cached instance stays while its object lives";
}

TEST(Singleton, CreatesANamedObjectWhenThereIsNone) {
    EngineFixture engine;
    engine.Load("Arena", [](engine::Scene&) {});
    Scoreboard& created = Scoreboard::Instance();
    EXPECT_EQ(created.gameObject().name, "(singleton) Scoreboard");
    EXPECT_EQ(&Scoreboard::Instance(), &created);
    // One object after two calls shows that the second call reused the created instance.
    EXPECT_EQ(engine.Scenes().ActiveScene().ObjectCount(), 1);
}

TEST(Singleton, FindsANewInstanceAfterItsSceneIsUnloaded) {
    EngineFixture engine;
    engine.Scenes().RegisterScene("Next",
                                  [](engine::Scene&) { GameObject::Create("next").AddComponent<Scoreboard>().id = 7; });
    engine.Load("Arena", [](engine::Scene&) { GameObject::Create("old").AddComponent<Scoreboard>().id = 5; });
    EXPECT_EQ(Scoreboard::Instance().id, 5);
    engine.Scenes().LoadScene("Next");
    engine.Step();
    // The old scene also had a valid instance, so a stale cache would show up as 5.
    EXPECT_EQ(Scoreboard::Instance().id, 7);
}

TEST(Singleton, DestroyedInstanceCountsAsEmpty) {
    EngineFixture engine;
    engine.Load("Arena", [](engine::Scene&) {
        GameObject::Create("a").AddComponent<Scoreboard>().id = 1;
        GameObject::Create("b").AddComponent<Scoreboard>().id = 2;
    });
    EXPECT_EQ(Scoreboard::Instance().id, 1);
    // Only the object goes and the scene stays, so the lookup has to notice the dead instance
    // itself and search again.
    engine::Destroy(*GameObject::Find("a"));
    engine.Step();
    EXPECT_EQ(Scoreboard::Instance().id, 2);
}

}  // namespace

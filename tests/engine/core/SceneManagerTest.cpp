// Scene loading by name: replaces the scene's objects, keeps those kept across loads.
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

using engine::GameObject;
using engine::Ref;
using testing_support::EngineFixture;

// Checks which objects survive a scene load and which ones lookups can see. The tests register or
// load scenes whose builder functions create the objects, and a requested load takes effect only
// when the engine steps. Ref handles show afterwards whether an object still exists, while Marker
// is an empty component that gives the type searches something to find. The last test covers
// lookups inside one hierarchy instead of across scenes.
struct Marker : engine::Component {};

TEST(SceneManager, LoadReplacesObjectsButKeepsThoseKeptAcrossLoads) {
    EngineFixture engine;
    // A Ref turns false when its object is destroyed, so it can be tested after the load, where a
    // raw pointer would dangle.
    Ref<GameObject> kept, keptChild, dropped;
    engine.Scenes().RegisterScene("Shop", [](engine::Scene&) { GameObject::Create("shelf"); });
    engine.Load("Menu", [&](engine::Scene&) {
        kept = &GameObject::Create("saves");
        keptChild = &GameObject::Create("saves child", &kept->transform());
        dropped = &GameObject::Create("menu panel");
    });
    // Only the parent is marked; its child has to be carried along by the hierarchy.
    engine::DontDestroyOnLoad(*kept);

    EXPECT_TRUE(engine.Scenes().LoadScene("Shop"));
    EXPECT_EQ(engine.Scenes().ActiveSceneName(), "Menu") << "the load waits for the end of the frame";
    EXPECT_TRUE(dropped);
    engine.Step();

    EXPECT_EQ(engine.Scenes().ActiveSceneName(), "Shop");
    EXPECT_FALSE(dropped);
    EXPECT_TRUE(kept);
    EXPECT_TRUE(keptChild);
    EXPECT_EQ(GameObject::Find("saves"), kept.Get());
    EXPECT_NE(GameObject::Find("shelf"), nullptr);
}

TEST(SceneManager, AChildMovesIntoItsNewParentsSceneAndGoesWithIt) {
    EngineFixture engine;
    Ref<GameObject> kept, keptChild, arena;
    engine.Scenes().RegisterScene("Shop", [](engine::Scene&) {});
    engine.Load("Menu", [&](engine::Scene&) {
        kept = &GameObject::Create("saves");
        keptChild = &GameObject::Create("saves child", &kept->transform());
        arena = &GameObject::Create("arena");
    });
    engine::DontDestroyOnLoad(*kept);
    // The child leaves a kept parent for one in the active scene, so its scene must change at
    // once, before any load. Otherwise it would outlive its new parent.
    keptChild->transform().SetParent(&arena->transform());
    EXPECT_EQ(&keptChild->scene(), &engine.Scenes().ActiveScene());
    engine.Scenes().LoadScene("Shop");
    engine.Step();
    EXPECT_TRUE(kept);
    EXPECT_FALSE(keptChild) << "it went with its new parent's scene";
    EXPECT_FALSE(arena);
}

TEST(SceneManager, UnknownSceneLogsAnErrorAndChangesNothing) {
    EngineFixture engine;
    engine.Load("Menu", [](engine::Scene&) { GameObject::Create("title"); });
    engine::LogCapture log;
    EXPECT_FALSE(engine.Scenes().LoadScene("Nowhere"));
    // The step gives a wrongly queued load the chance to run before the active scene is checked.
    engine.Step();
    EXPECT_EQ(log.CountErrors(), 1);
    EXPECT_TRUE(log.Contains("Nowhere"));
    EXPECT_EQ(engine.Scenes().ActiveSceneName(), "Menu");
    EXPECT_NE(GameObject::Find("title"), nullptr);
}

TEST(SceneManager, FindingCoversEveryLoadedSceneAndSkipsInactiveObjects) {
    EngineFixture engine;
    engine.Load("Arena", [](engine::Scene&) {
        auto& hidden = GameObject::Create("hidden");
        hidden.tag = "Prop";
        // The hidden object gets the same tag and component as the others, so only being inactive
        // can keep it out of the results. It is also created first, so a search that failed to
        // skip it would be likely to return it before "first".
        hidden.AddComponent<Marker>();
        hidden.SetActive(false);
        for (const char* name : {"first", "second"}) {
            auto& prop = GameObject::Create(name);
            prop.tag = "Prop";
            prop.AddComponent<Marker>();
        }
    });
    auto& persistent = GameObject::Create("persistent");
    persistent.AddComponent<Marker>();
    persistent.tag = "Prop";
    engine::DontDestroyOnLoad(persistent);

    EXPECT_EQ(engine::FindObjectOfType<Marker>()->gameObject().name, "first");
    // The three are "first", "second" and "persistent", which shows that the search goes beyond
    // the active scene.
    EXPECT_EQ(engine::FindObjectsOfType<Marker>().size(), 3u);
    EXPECT_EQ(GameObject::FindWithTag("Prop")->name, "first");
    const auto props = GameObject::FindGameObjectsWithTag("Prop");
    ASSERT_EQ(props.size(), 3u);
    // Results from the active scene come ahead of those from objects kept across loads.
    EXPECT_EQ(props.back()->name, "persistent");
    EXPECT_EQ(GameObject::Find("hidden"), nullptr);
}

TEST(GameObject, ChildrenByNameAndIndexAndComponentsInChildren) {
    EngineFixture engine;
    engine.Load("Arena", [](engine::Scene&) {
        auto& tornado = GameObject::Create("Tornado");
        GameObject::Create("TornadoBorders 1", &tornado.transform());
        auto& holder = GameObject::Create("ChildProps", &tornado.transform());
        GameObject::Create("prop", &holder.transform()).AddComponent<Marker>();
    });
    auto* tornado = GameObject::Find("Tornado");
    ASSERT_NE(tornado, nullptr);
    // Children are indexed in order of creation: "TornadoBorders 1" is 0 and "ChildProps" is 1.
    EXPECT_EQ(tornado->transform().GetChild(1)->gameObject().name, "ChildProps");
    // With two children, an index past either end gives null, so callers can probe without
    // checking childCount first.
    EXPECT_EQ(tornado->transform().GetChild(2), nullptr);
    EXPECT_EQ(tornado->transform().GetChild(-1), nullptr);
    ASSERT_NE(tornado->transform().Find("ChildProps"), nullptr);
    EXPECT_EQ(tornado->transform().Find("Missing"), nullptr);
    // The marker sits two levels down, so the search has to go deeper than the direct children.
    auto* marker = tornado->GetComponentInChildren<Marker>();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->gameObject().name, "prop");
    marker->gameObject().SetActive(false);
    EXPECT_EQ(tornado->GetComponentInChildren<Marker>(), nullptr);
    // Passing true includes inactive objects, which the default search above leaves out.
    EXPECT_EQ(tornado->GetComponentInChildren<Marker>(true), marker);
}

}  // namespace

// The location panel offers only scenes the game has, and a location button leads from one
// arena through the connection screen into the other.
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "match/GameManager.h"
#include "menus/ChooseLevelPanel.h"
#include "menus/ConnectingServer.h"
#include "scenes/ArenaHud.h"
#include "scenes/Scenes.h"
#include "support/EngineFixture.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(Locations, EveryLocationOnThePanelIsAnArenaOfTheGame) {
    testing_support::EngineFixture engine;
    scenes::RegisterAll(engine.Scenes());
    // Without this floor an empty list would pass the loop below without checking a location. Two
    // is also the least that lets a player leave one arena for another.
    ASSERT_GE(scenes::ArenaLocations().size(), 2u);
    for (const scenes::ArenaLocation& location : scenes::ArenaLocations()) {
        EXPECT_TRUE(engine.Scenes().HasScene(location.sceneName)) << location.sceneName;
        EXPECT_FALSE(location.rusTitle.empty() || location.engTitle.empty()) << location.sceneName;
    }
}

// The test walks the whole path: it finds the hidden holder, activates it, presses the Harbor
// button and runs frames until the active scene changes.
TEST(Locations, TheHarborButtonOfTheCityOpensTheHarborThroughTheConnectionScreen) {
    testing_support::StoreFixture store;
    testing_support::EngineFixture engine{1.f / 30.f};
    scenes::RegisterAll(engine.Scenes());
    engine.Scenes().LoadSceneNow("City");
    // The search by type skips inactive objects, so null here means hidden, not absent. The walk
    // over all objects below does reach the holder.
    auto* panel = engine::FindObjectOfType<ChooseLevelPanel>();
    ASSERT_EQ(panel, nullptr) << "the location panel is hidden during the match";
    engine::GameObject* holder = nullptr;
    engine.Scenes().ForEachObject([&](engine::GameObject& object) {
        if (object.name == "LocationsPanel")
            holder = &object;
        // True keeps the walk going, so it ends at the first object of that name.
        return holder == nullptr;
    });
    ASSERT_NE(holder, nullptr);
    holder->SetActive(true);
    engine.Step();  // the panel binds its buttons as it starts
    panel = engine::FindObjectOfType<ChooseLevelPanel>();
    ASSERT_NE(panel, nullptr);
    const auto harbor = std::find_if(panel->buttons.begin(), panel->buttons.end(),
                                     [](const LevelButton& button) { return button.locationName == "Harbor"; });
    ASSERT_NE(harbor, panel->buttons.end());
    harbor->button->onClick.Invoke();
    EXPECT_FALSE(holder->activeSelf()) << "the panel's holder hides at the press";
    ASSERT_TRUE(panel->connecting);
    EXPECT_TRUE(panel->connecting->gameObject().activeInHierarchy());
    // Copied before the frames run, because the panel belongs to the City and must not be read
    // once the Harbor has replaced it.
    const float seconds = panel->connecting->connectingTime;
    // At 1/30 s a frame, 300 frames give the change ten seconds at most. A connection that never
    // ends fails the next check instead of hanging.
    for (int frame = 0; frame < 30 * 10 && engine.Scenes().ActiveSceneName() != "Harbor"; ++frame)
        engine.Step();
    EXPECT_EQ(engine.Scenes().ActiveSceneName(), "Harbor");
    EXPECT_NE(engine::FindObjectOfType<GameManager>(), nullptr) << "a new match in the Harbor";
    EXPECT_GT(engine::Time::time(), seconds) << "not before the connection screen has run its time";
}

}  // namespace

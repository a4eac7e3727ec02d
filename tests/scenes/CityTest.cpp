// The City as a player meets it: enough props of every level, every tornado in the layout the
// match expects, the tuning of the match, streets the tornado can drive along and buildings it
// cannot pass until it can take them.
#include "control/EnemyTornadoController.h"
#include "control/PlayerController.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "match/EnemyDestroyer.h"
#include "match/GameManager.h"
#include "scenes/City.h"
#include "scenes/PropCatalog.h"
#include "support/EngineFixture.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using engine::GameObject;

class CityTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.Load("City", [](engine::Scene& scene) { scenes::BuildCity(scene); });
    }
    testing_support::StoreFixture store;
    testing_support::EngineFixture engine{1.f / 60.f};
};

TEST_F(CityTest, HoldsAboutTwoThousandPropsOfEveryLevelEachStandingOnItsBase) {
    std::map<int, int> perLevel;
    int props = 0;
    for (EnemyDestroyer* prop : engine::FindObjectsOfType<EnemyDestroyer>()) {
        ++props;
        ++perLevel[static_cast<int>(prop->lvl)];
        const GameObject& object = prop->gameObject();
        ASSERT_EQ(object.tag, "Prop");
        EXPECT_NE(object.GetComponent<engine::BoxCollider>(), nullptr) << object.name;
        EXPECT_NE(object.GetComponent<engine::MeshCollider>(), nullptr) << object.name;
        EXPECT_EQ(object.GetComponents<engine::BoxCollider>().size(), 1u) << object.name << " got an extra box";
        EXPECT_TRUE(object.GetComponent<engine::BoxCollider>()->isTrigger) << object.name;
        const auto* renderer = object.GetComponent<engine::MeshRenderer>();
        ASSERT_NE(renderer, nullptr) << object.name;
        EXPECT_NEAR(renderer->worldBounds().min.y, 0.f, 0.05f) << object.name << " does not stand on the ground";
    }
    EXPECT_GE(props, 1800);
    EXPECT_LE(props, 2600);
    for (int level = 1; level <= 8; ++level)
        EXPECT_GT(perLevel[level], 0) << "no prop of level " << level;
    // Many small street things, few buildings.
    EXPECT_GT(perLevel[1] + perLevel[2], props / 2);
    EXPECT_LT(perLevel[7] + perLevel[8], props / 20);
    EXPECT_EQ(Singleton<GameManager>::Instance().allObjectOnScene.size(), static_cast<size_t>(props));
}

TEST_F(CityTest, EveryTornadoHasItsChildrenEffectsAndNameAndTheBotsDistinctNames) {
    engine.Step(30);  // naming waits a frame whenever it draws a name already given
    const auto tornadoes = engine::FindObjectsOfType<Stats>();
    ASSERT_EQ(tornadoes.size(), 10u);
    std::set<std::string> names;
    int players = 0;
    for (Stats* tornado : tornadoes) {
        engine::Transform& t = tornado->transform();
        for (const char* child : {"TornadoBorders 1", "Ground", "ChildProps"})
            EXPECT_NE(t.Find(child), nullptr) << tornado->gameObject().name << " lacks " << child;
        EXPECT_TRUE(tornado->bodyEffect && tornado->borderEffect && tornado->groundEffect);
        ASSERT_TRUE(tornado->playerNameText);
        EXPECT_EQ(tornado->playerNameText->text, tornado->playerName);
        if (tornado->GetComponent<PlayerController>()) {
            ++players;
            EXPECT_EQ(tornado->gameObject().tag, "Player");
            EXPECT_EQ(tornado->playerName, "Player");
        } else {
            EXPECT_EQ(tornado->gameObject().tag, "Enemy");
            EXPECT_NE(tornado->GetComponent<EnemyTornadoController>(), nullptr);
            names.insert(tornado->playerName);
        }
    }
    EXPECT_EQ(players, 1);
    EXPECT_EQ(names.size(), 9u) << "bots share names";
}

TEST_F(CityTest, MatchIsTunedForTwoMinutesAndEightLevels) {
    const GameManager& manager = Singleton<GameManager>::Instance();
    EXPECT_EQ(manager.maxLvl, 8);
    EXPECT_GE(manager.sizeLevelsOffset.size(), 7u);
    EXPECT_FLOAT_EQ(manager.timerMinuts, 2);
    EXPECT_FLOAT_EQ(manager.timerSeconds, 0);
    EXPECT_FALSE(manager.spawnPoints.empty());
    ASSERT_TRUE(manager.spawnPoint);
    for (Stats* tornado : engine::FindObjectsOfType<Stats>())
        EXPECT_EQ(tornado->transform().position().x, manager.spawnPoint->position().x);
    EXPECT_TRUE(manager.dl);
    EXPECT_TRUE(engine::NavMesh::IsBaked());
    // The player's tornado wears the stored colour (orange when nothing is stored).
    const engine::Vec4 colour = manager.insideTornado->startColor;
    EXPECT_FLOAT_EQ(colour.g, 0.5568f);
}

TEST_F(CityTest, SmallPropsNeverBlockButAHouseBlocksALevelOnePlayer) {
    auto* player = engine::FindObjectOfType<PlayerController>();
    ASSERT_NE(player, nullptr);
    auto* mover = player->GetComponent<engine::CharacterController>();
    engine.Step(2);  // the mask follows the level
    struct Case {
        scenes::PropKind kind;
        bool blocks;
    };
    for (const Case c : {Case{scenes::PropKind::TrafficCone, false}, Case{scenes::PropKind::Car, false},
                         Case{scenes::PropKind::House, true}}) {
        // A clear patch of road on the west side: drive 12 units east into the prop.
        player->transform().position({-66, 0.05f, -88});
        GameObject& prop = scenes::CreateProp(c.kind, {-58, 0, -88}, 0);
        prop.GetComponent<engine::BoxCollider>()->enabled(false);  // no capture: only the solid box
        for (int i = 0; i < 30; ++i)
            mover->Move({0.4f, -0.1f, 0});
        const float reached = player->transform().position().x;
        if (c.blocks)
            EXPECT_LT(reached, -60) << scenes::TypeOf(c.kind).name << " let the tornado through";
        else
            EXPECT_GT(reached, -55) << scenes::TypeOf(c.kind).name << " blocked the tornado";
        engine::Destroy(prop);
        engine.Step();
    }
}

}  // namespace

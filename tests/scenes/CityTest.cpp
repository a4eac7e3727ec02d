// The City as a player meets it: about two thousand props, mostly small street things, streets
// the tornado can drive along and buildings it cannot pass until it can take them. What every
// arena shares (props on their bases, tornadoes, tuning, spawn points) is in ArenaScenesTest.
#include "control/PlayerController.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "match/EnemyDestroyer.h"
#include "scenes/City.h"
#include "scenes/PropCatalog.h"
#include "support/EngineFixture.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

#include <map>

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

TEST_F(CityTest, HoldsAboutTwoThousandPropsMostlySmallStreetThings) {
    std::map<int, int> perLevel;
    int props = 0;
    for (EnemyDestroyer* prop : engine::FindObjectsOfType<EnemyDestroyer>()) {
        ++props;
        ++perLevel[static_cast<int>(prop->lvl)];
    }
    EXPECT_GE(props, 1800);
    EXPECT_LE(props, 2600);
    // Many small street things, few buildings.
    EXPECT_GT(perLevel[1] + perLevel[2], props / 2);
    EXPECT_LT(perLevel[7] + perLevel[8], props / 20);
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

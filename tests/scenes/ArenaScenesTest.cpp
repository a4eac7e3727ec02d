// What every arena owes a player, checked on each of them: props of every level that stand on
// their bases and can be taken, enough of them to grow through, every tornado in the layout the
// match expects, the same match tuning, spawn points on walkable ground, and walls that keep the
// tornado in however it drives.
#include "control/EnemyTornadoController.h"
#include "control/PlayerController.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "match/ArenaLayers.h"
#include "match/EnemyDestroyer.h"
#include "match/GameManager.h"
#include "scenes/City.h"
#include "scenes/Harbor.h"
#include "scenes/PropCatalog.h"
#include "support/EngineFixture.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

namespace {

using engine::GameObject;
using engine::Vec3;

constexpr float kArenaHalfSize = 110;  // both arenas lie inside [-110, 110] on x and z

engine::SceneBuilder BuilderOf(const std::string& arena) {
    if (arena == "Harbor")
        return [](engine::Scene& scene) { scenes::BuildHarbor(scene); };
    return [](engine::Scene& scene) { scenes::BuildCity(scene); };
}

// Solid ground of the arena right under `point`.
bool GroundUnder(Vec3 point) {
    return !engine::Physics::OverlapSphere({point.x, -0.3f, point.z}, 0.2f,
                                           engine::LayerMask::Of({arena::kGroundLayer}))
                .empty();
}

class ArenaScenesTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override { engine.Load(GetParam(), BuilderOf(GetParam())); }
    testing_support::StoreFixture store;
    testing_support::EngineFixture engine{1.f / 60.f};
};

TEST_P(ArenaScenesTest, EveryPropStandsOnItsBaseWithATriggerBoxOverASolidBoxOnItsLevelsLayer) {
    std::map<int, int> perLevel;
    int props = 0;
    for (EnemyDestroyer* prop : engine::FindObjectsOfType<EnemyDestroyer>()) {
        ++props;
        ++perLevel[static_cast<int>(prop->lvl)];
        const GameObject& object = prop->gameObject();
        ASSERT_EQ(object.tag, "Prop");
        EXPECT_EQ(object.layer, arena::kPropLayerBase + static_cast<int>(prop->lvl)) << object.name;
        ASSERT_EQ(object.GetComponents<engine::BoxCollider>().size(), 1u) << object.name;
        EXPECT_TRUE(object.GetComponent<engine::BoxCollider>()->isTrigger) << object.name;
        const auto* solid = object.GetComponent<engine::MeshCollider>();
        ASSERT_NE(solid, nullptr) << object.name;
        EXPECT_FALSE(solid->isTrigger) << object.name;
        const auto* renderer = object.GetComponent<engine::MeshRenderer>();
        ASSERT_NE(renderer, nullptr) << object.name;
        const engine::Aabb bounds = renderer->worldBounds();
        EXPECT_NEAR(bounds.min.y, 0.f, 0.05f) << object.name << " does not stand on the ground";
        // A prop beyond the ground (outside the walls, over water) is one no tornado can reach.
        const Vec3 p = object.transform().position();
        EXPECT_TRUE(GroundUnder(p)) << object.name << " at " << p.x << ", " << p.z << " has no ground under it";
    }
    for (int level = 1; level <= 8; ++level)
        EXPECT_GT(perLevel[level], 0) << "no prop of level " << level;
    EXPECT_EQ(Singleton<GameManager>::Instance().allObjectOnScene.size(), static_cast<size_t>(props));
}

// Ten tornadoes share the props: what a tornado of level L may take must hold twice the score
// that climbing from level 1 to L + 1 needs, at every level below the top.
TEST_P(ArenaScenesTest, EveryLevelHoldsEnoughScoreToGrowThrough) {
    const GameManager& manager = Singleton<GameManager>::Instance();
    std::map<int, float> scoreOfLevel;
    for (EnemyDestroyer* prop : engine::FindObjectsOfType<EnemyDestroyer>())
        scoreOfLevel[static_cast<int>(prop->lvl)] += prop->scoreAdd;
    float available = 0;
    float climb = 0;
    float needed = 30;  // a new tornado's needed score
    for (int level = 1; level < manager.maxLvl; ++level) {
        available += scoreOfLevel[level];
        climb += needed;
        EXPECT_GE(available, 2 * climb) << "props up to level " << level << " are too few to reach level " << level + 1;
        needed *= manager.scoreMultiplyCoef;
    }
}

TEST_P(ArenaScenesTest, EveryTornadoHasItsChildrenEffectsAndNameAndTheBotsDistinctNames) {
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
            const auto* bot = tornado->GetComponent<EnemyTornadoController>();
            ASSERT_NE(bot, nullptr);
            // Tuned per arena for a person new to the game: the Harbor's quays keep the player
            // closer to the bots, so they notice it nearer and move slower there.
            const bool harbor = std::string(GetParam()) == "Harbor";
            EXPECT_FLOAT_EQ(bot->timeToRessurect, 6);
            EXPECT_FLOAT_EQ(bot->detectDistance, harbor ? 4 : 6);
            ASSERT_TRUE(bot->agent);
            if (bot->lvl == 1) {
                EXPECT_FLOAT_EQ(bot->agent->speed, harbor ? 2.5f : 3);
            }
            names.insert(tornado->playerName);
        }
    }
    EXPECT_EQ(players, 1);
    EXPECT_EQ(names.size(), 9u) << "bots share names";
}

TEST_P(ArenaScenesTest, MatchIsTunedForTwoMinutesAndEightLevels) {
    const GameManager& manager = Singleton<GameManager>::Instance();
    EXPECT_EQ(manager.maxLvl, 8);
    const std::vector<float> growth{1.2f, 1.25f, 1.25f, 1.3f, 1.3f, 1.35f, 1.4f};
    EXPECT_EQ(manager.sizeLevelsOffset, growth);
    EXPECT_FLOAT_EQ(manager.scoreMultiplyCoef, 2);
    EXPECT_FLOAT_EQ(manager.timerMinuts, 2);
    EXPECT_FLOAT_EQ(manager.timerSeconds, 0);
    ASSERT_TRUE(manager.spawnPoint);
    for (Stats* tornado : engine::FindObjectsOfType<Stats>())
        EXPECT_EQ(tornado->transform().position().x, manager.spawnPoint->position().x);
    EXPECT_TRUE(manager.dl);
    EXPECT_TRUE(engine::NavMesh::IsBaked());
    // The player's tornado wears the stored colour (orange when nothing is stored).
    EXPECT_FLOAT_EQ(manager.insideTornado->startColor.g, 0.5568f);
}

TEST_P(ArenaScenesTest, SpawnPointsLieOnTheNavMeshOverSolidGround) {
    const GameManager& manager = Singleton<GameManager>::Instance();
    ASSERT_GE(manager.spawnPoints.size(), 4u);
    for (const auto& point : manager.spawnPoints) {
        ASSERT_TRUE(point);
        const Vec3 p = point->position();
        Vec3 nearest;
        ASSERT_TRUE(engine::NavMesh::SamplePosition(p, 1, nearest)) << p.x << ", " << p.z;
        EXPECT_LT(glm::distance(engine::Vec2(p.x, p.z), engine::Vec2(nearest.x, nearest.z)), 0.1f)
            << "spawn point " << p.x << ", " << p.z << " lies off the navigation mesh";
        EXPECT_TRUE(GroundUnder(p)) << p.x << ", " << p.z;
    }
}

// From every spawn point, the player's mover driven 300 units straight ahead in eight
// directions, small or grown, ends inside the arena with ground under it. Only the ground and
// the walls block here, so nothing but the arena's bounds stops it.
TEST_P(ArenaScenesTest, ThePlayersMoverNeverLeavesTheArenaWhereverItDrives) {
    auto* player = engine::FindObjectOfType<PlayerController>();
    ASSERT_NE(player, nullptr);
    auto* mover = player->GetComponent<engine::CharacterController>();
    mover->collisionMask = engine::LayerMask::Of({arena::kGroundLayer, arena::kWallLayer});
    for (const float scale : {1.f, 4.f}) {
        player->transform().localScale(Vec3(scale));
        for (const auto& point : Singleton<GameManager>::Instance().spawnPoints)
            for (int heading = 0; heading < 8; ++heading) {
                const float angle = glm::radians(45.f * static_cast<float>(heading));
                const Vec3 step{0.8f * std::sin(angle), -0.1f, 0.8f * std::cos(angle)};
                const Vec3 start = point->position() + Vec3(0, 0.05f, 0);
                player->transform().position(start);
                for (int i = 0; i < 375; ++i)
                    mover->Move(step);
                const Vec3 end = player->transform().position();
                const std::string where = "scale " + std::to_string(scale) + " from " + std::to_string(start.x) + ", " +
                                          std::to_string(start.z) + " heading " + std::to_string(45 * heading);
                EXPECT_GT(end.y, -0.05f) << where << ": fell off the ground";
                EXPECT_LT(std::abs(end.x), kArenaHalfSize) << where;
                EXPECT_LT(std::abs(end.z), kArenaHalfSize) << where;
                EXPECT_TRUE(GroundUnder(end)) << where << ": ended at " << end.x << ", " << end.z;
            }
    }
}

// Bots left to play for a while keep to the ground: none walks off it or through a wall.
TEST_P(ArenaScenesTest, BotsKeepToTheGroundWhilePlaying) {
    for (int second = 0; second < 10; ++second) {
        engine.Step(60);
        for (EnemyTornadoController* bot : engine::FindObjectsOfType<EnemyTornadoController>()) {
            if (!bot->gameObject().activeInHierarchy())
                continue;  // swallowed, waiting to come back
            const Vec3 p = bot->transform().position();
            ASSERT_TRUE(GroundUnder(p)) << bot->playerName << " at " << p.x << ", " << p.z << " after " << second + 1
                                        << " s";
            ASSERT_LT(std::abs(p.x), kArenaHalfSize);
            ASSERT_LT(std::abs(p.z), kArenaHalfSize);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Arenas, ArenaScenesTest, ::testing::Values("City", "Harbor"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace

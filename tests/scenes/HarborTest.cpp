// The Harbor as a player meets it: about two thousand props of the harbour's own kinds, water
// that neither a bot nor the player's tornado can ever reach, and the same plan in every match.
#include "control/PlayerController.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/CharacterController.h"
#include "match/ArenaLayers.h"
#include "match/EnemyDestroyer.h"
#include "scenes/Harbor.h"
#include "scenes/HarborLayout.h"
#include "scenes/PropCatalog.h"
#include "support/EngineFixture.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using engine::GameObject;
using engine::Vec3;
using scenes::HarborLayout;
using scenes::PropKind;

// Open water: the middles of the two basins, off the piers' tips and off the crane pier.
const Vec3 kWater[] = {{-33, 0, 20}, {32, 0, 20}, {0, 0, 95}, {64, 0, 95}, {95, 0, 0}, {-33, 0, -38}};

class HarborTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.Load("Harbor", [](engine::Scene& scene) { scenes::BuildHarbor(scene); });
    }
    testing_support::StoreFixture store;
    testing_support::EngineFixture engine{1.f / 60.f};
};

TEST_F(HarborTest, HoldsAboutTwoThousandPropsOfTheHarboursOwnKinds) {
    std::map<int, int> perLevel;
    std::map<PropKind, int> perKind;
    std::map<std::string, PropKind> kindOfName;
    for (const scenes::PropType& type : scenes::AllPropTypes())
        kindOfName[std::string(type.name)] = type.kind;
    int props = 0;
    for (EnemyDestroyer* prop : engine::FindObjectsOfType<EnemyDestroyer>()) {
        ++props;
        ++perLevel[static_cast<int>(prop->lvl)];
        ++perKind[kindOfName.at(prop->gameObject().name)];
    }
    EXPECT_GE(props, 1800);
    EXPECT_LE(props, 2600);
    EXPECT_GT(perLevel[1] + perLevel[2], props / 2);
    EXPECT_LT(perLevel[7] + perLevel[8], props / 20);
    struct Case {
        PropKind kind;
        int atLeast;
    };
    const Case cases[] = {
        {PropKind::Crate, 100},         {PropKind::Barrel, 100},  {PropKind::Bollard, 100},  {PropKind::Worker, 100},
        {PropKind::Buoy, 30},           {PropKind::Forklift, 40}, {PropKind::Container, 40}, {PropKind::Boat, 15},
        {PropKind::ContainerStack, 30}, {PropKind::Warehouse, 8}, {PropKind::Crane, 4},      {PropKind::Lighthouse, 1},
    };
    for (const Case& c : cases)
        EXPECT_GE(perKind[c.kind], c.atLeast) << scenes::TypeOf(c.kind).name;
}

TEST_F(HarborTest, ThePlanIsTheSameInEveryMatch) {
    const scenes::ArenaPlan first = HarborLayout::Generate();
    const scenes::ArenaPlan second = HarborLayout::Generate();
    ASSERT_EQ(first.props.size(), second.props.size());
    for (size_t i = 0; i < first.props.size(); ++i) {
        EXPECT_EQ(first.props[i].kind, second.props[i].kind) << i;
        EXPECT_EQ(first.props[i].position, second.props[i].position) << i;
    }
}

TEST_F(HarborTest, NoPropAndNoSpawnPointStandsOverTheWater) {
    const scenes::ArenaPlan plan = HarborLayout::Generate();
    for (const scenes::PropPlacement& prop : plan.props)
        EXPECT_TRUE(HarborLayout::IsLand(prop.position.x, prop.position.z))
            << scenes::TypeOf(prop.kind).name << " at " << prop.position.x << ", " << prop.position.z;
    for (const Vec3& spawn : plan.spawnPoints)
        EXPECT_TRUE(HarborLayout::IsLand(spawn.x, spawn.z, 3)) << spawn.x << ", " << spawn.z;
}

TEST_F(HarborTest, TheWaterIsNeitherGroundNorNavigationMesh) {
    for (const Vec3& water : kWater) {
        ASSERT_FALSE(HarborLayout::IsLand(water.x, water.z)) << "the case lies on land";
        Vec3 nearest;
        EXPECT_FALSE(engine::NavMesh::SamplePosition(water, 1.5f, nearest)) << water.x << ", " << water.z;
    }
    // The mesh still covers the quays, right up to the kerbs.
    for (const Vec3& land : {Vec3(-80, 0, 60), Vec3(0, 0, 40), Vec3(59.5f, 0, 20), Vec3(0, 0, -72)}) {
        Vec3 nearest;
        ASSERT_TRUE(engine::NavMesh::SamplePosition(land, 1, nearest)) << land.x << ", " << land.z;
    }
}

// An agent sent to the far side of a basin walks round it on the quays; one sent to a point in
// the water stops at the water's edge. Either way every step of it stays on land.
TEST_F(HarborTest, AnAgentSentAcrossTheWaterWalksRoundItOnLand) {
    struct Case {
        const char* name;
        Vec3 from, to;
        bool reaches;  // the destination lies on land
    };
    const Case cases[] = {
        {"fishing pier to terminal", {0, 0, 20}, {-80, 0, 20}, true},
        {"crane pier to fishing pier", {59.5f, 0, 30}, {0, 0, 40}, true},
        {"into the west basin", {0, 0, 20}, {-33, 0, 20}, false},
    };
    for (const Case& c : cases) {
        auto& walker = GameObject::Create("Walker");
        walker.transform().position(c.from);
        auto& agent = walker.AddComponent<engine::NavMeshAgent>();
        agent.speed = 60;
        agent.acceleration = 200;
        engine.Step();
        ASSERT_TRUE(agent.isOnNavMesh()) << c.name;
        agent.SetDestination(c.to);
        for (int frame = 0; frame < 60 * 6; ++frame) {
            engine.Step();
            const Vec3 p = walker.transform().position();
            ASSERT_TRUE(HarborLayout::IsLand(p.x, p.z)) << c.name << ": in the water at " << p.x << ", " << p.z;
        }
        const Vec3 end = walker.transform().position();
        if (c.reaches)
            EXPECT_LT(glm::distance(end, c.to), 3.f) << c.name << " stopped at " << end.x << ", " << end.z;
        else
            EXPECT_GT(glm::distance(end, c.to), 10.f) << c.name;
        engine::Destroy(walker);
        engine.Step();
    }
}

// The player's tornado driven straight at every stretch of quay edge, small and grown, stops at
// the kerb: the water has no ground, so a tornado that got past the edge would sink for ever.
TEST_F(HarborTest, ThePlayersTornadoStopsAtEveryQuayEdge) {
    auto* player = engine::FindObjectOfType<PlayerController>();
    ASSERT_NE(player, nullptr);
    auto* mover = player->GetComponent<engine::CharacterController>();
    mover->collisionMask = engine::LayerMask::Of({arena::kGroundLayer, arena::kWallLayer});
    struct Case {
        const char* edge;
        Vec3 start;
        Vec3 towardsWater;
    };
    const Case cases[] = {
        {"main quay, west basin", {-33, 0.05f, -46}, {0, 0, 1}},
        {"main quay, east basin", {32, 0.05f, -46}, {0, 0, 1}},
        {"main quay, outer water", {95, 0.05f, -44}, {0, 0, 1}},
        {"terminal", {-56, 0.05f, 40}, {1, 0, 0}},
        {"fishing pier, west side", {-6, 0.05f, 55}, {-1, 0, 0}},
        {"fishing pier, east side", {6, 0.05f, 60}, {1, 0, 0}},
        {"fishing pier, tip", {-8, 0.05f, 70}, {0, 0, 1}},
        {"crane pier, west side", {56, 0.05f, 60}, {-1, 0, 0}},
        {"crane pier, east side", {70, 0.05f, 56}, {1, 0, 0}},
        {"crane pier, tip", {66, 0.05f, 72}, {0, 0, 1}},
        {"terminal corner, diagonally", {-56, 0.05f, -46}, {0.7071f, 0, 0.7071f}},
    };
    for (const float scale : {1.f, 4.f}) {
        player->transform().localScale(Vec3(scale));
        for (const Case& c : cases) {
            ASSERT_TRUE(HarborLayout::IsLand(c.start.x, c.start.z)) << c.edge;
            player->transform().position(c.start);
            for (int i = 0; i < 100; ++i)
                mover->Move(c.towardsWater * 0.6f + Vec3(0, -0.1f, 0));
            const Vec3 end = player->transform().position();
            EXPECT_TRUE(HarborLayout::IsLand(end.x, end.z))
                << c.edge << " at scale " << scale << ": reached " << end.x << ", " << end.z;
            EXPECT_GT(end.y, -0.05f) << c.edge << " at scale " << scale;
            // It got all the way to the edge: nothing but the quay's end stopped it.
            EXPECT_FALSE(HarborLayout::IsLand(end.x, end.z, 1.2f * scale + 0.5f))
                << c.edge << " at scale " << scale << ": stopped short at " << end.x << ", " << end.z;
        }
    }
}

}  // namespace

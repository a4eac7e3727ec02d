// Baking a city-like map and asking for the nearest point on it: above, beside, inside a
// building's footprint and far away.
#include "engine/core/Log.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

using engine::NavMesh;
using engine::NavMeshBox;
using engine::Vec3;

// A 100×100 ground (top at y = 0) with a 10×30 building in the middle.
class NavMeshTest : public ::testing::Test {
protected:
    // Leaves the bake to the tests, which need different input: a turned building, no ground, or
    // colliders.
    NavMeshTest() {
        engine.Load("City", [](engine::Scene&) {});
        ground = {{0, -0.5f, 0}, {100, 1, 100}};
        building = {{0, 4, 0}, {10, 8, 30}};
    }
    testing_support::EngineFixture engine;
    NavMeshBox ground;
    NavMeshBox building;
    engine::NavMeshBuildSettings settings;
};

TEST_F(NavMeshTest, NearestPointAboveBesideAndFarFromTheMesh) {
    ASSERT_TRUE(NavMesh::Bake(settings, {ground}, {building}));
    struct Case {
        const char* what;
        Vec3 point;
        float maxDistance;
        bool found;
        Vec3 nearest;     // expected, when found
        float tolerance;  // on each axis
    };
    // The building's face plus the agent radius, give or take half a voxel (footprints are cut
    // whole voxels at a time).
    const float edge = 5 + settings.agentRadius + settings.cellSize / 2;
    // Half a cell for the voxel cut, plus 0.05 of slack.
    const float voxel = settings.cellSize / 2 + 0.05f;
    // The mesh ends short of the ground's border at 50 by the agent radius, as it does beside a
    // building, with the same half voxel allowed for.
    const float mapEdge = 50 - settings.agentRadius - settings.cellSize / 2;
    const Case cases[] = {
        {"on the ground", {20, 0, 20}, 1, true, {20, 0, 20}, 0.05f},
        {"above the ground", {20, 5, -10}, 6, true, {20, 0, -10}, 0.05f},
        {"above, out of reach", {20, 5, -10}, 4, false, {}, 0},
        {"below the ground", {-30, -2, 30}, 3, true, {-30, 0, 30}, 0.05f},
        {"inside the building's footprint", {4, 0, 0}, 3, true, {edge, 0, 0}, voxel},
        {"on the roof", {-3, 8, 0}, 10, true, {-edge, 0, 0}, voxel},
        {"beside the map edge", {52, 0, 10}, 5, true, {mapEdge, 0, 10}, voxel},
        {"far from the mesh", {300, 0, 300}, 10, false, {}, 0},
        {"far, with a reach to match", {300, 0, 0}, 400, true, {mapEdge, 0, 0}, voxel},
    };
    for (const Case& c : cases) {
        // The preset of -999 makes a call that returns true without writing a point fail the
        // checks below.
        Vec3 nearest{-999};
        EXPECT_EQ(NavMesh::SamplePosition(c.point, c.maxDistance, nearest), c.found) << c.what;
        if (!c.found)
            continue;
        EXPECT_NEAR(nearest.x, c.nearest.x, c.tolerance) << c.what;
        EXPECT_NEAR(nearest.y, c.nearest.y, settings.cellHeight + 0.05f) << c.what << " (heights come in voxel steps)";
        EXPECT_NEAR(nearest.z, c.nearest.z, c.tolerance) << c.what;
        // The reach is a 3D distance: the point 5 above the ground is found with a reach of 6 and
        // missed with 4.
        EXPECT_LE(glm::distance(nearest, c.point), c.maxDistance) << c.what;
    }
}

TEST_F(NavMeshTest, TurnedObstaclesAreCutOutToo) {
    NavMeshBox turned = building;
    turned.rotation = engine::AngleAxis(45, engine::kUp);
    ASSERT_TRUE(NavMesh::Bake(settings, {ground}, {turned}));
    Vec3 nearest;
    // Along the turned building's long axis, 5 from its sides and 10 from its end: inside it.
    const Vec3 inside = turned.rotation * Vec3(0, 0, 5);
    ASSERT_TRUE(NavMesh::SamplePosition(inside, 10, nearest));
    // The point is about (3.5, 0, 3.5). Had the box been cut unturned, its face at x = 5 would be
    // only 1.5 away and the nearest mesh point much closer than 5.
    EXPECT_GT(glm::distance(nearest, inside), 5.f) << "the footprint is cut out";
    // Where the unturned building stood, along z, there is ground now.
    ASSERT_TRUE(NavMesh::SamplePosition({0, 0, 12}, 1, nearest));
    // This point is 12 × sin 45°, about 8.5, from the turned box's long axis and so 3.5 beyond its
    // side, while the unturned box reached z = 15.
    EXPECT_NEAR(nearest.z, 12, 0.05f);
}

TEST_F(NavMeshTest, BakeReportsItsTimeAndRefusesEmptyInput) {
    {
        // Scoped so that this capture ends before the one that counts errors begins.
        engine::LogCapture log;
        ASSERT_TRUE(NavMesh::Bake(settings, {ground}, {building}));
        EXPECT_TRUE(log.Contains("navmesh baked in")) << "the bake time goes to the log";
        EXPECT_GT(NavMesh::PolygonCount(), 0);
    }
    engine::LogCapture log;
    EXPECT_FALSE(NavMesh::Bake(settings, {}, {}));
    // A 200×200 obstacle over the 100×100 ground leaves nothing to walk on, which is refused like
    // a bake without ground.
    EXPECT_FALSE(NavMesh::Bake(settings, {ground}, {{{0, 0, 0}, {200, 10, 200}}})) << "all of it covered";
    EXPECT_EQ(log.CountErrors(), 2);
    EXPECT_TRUE(NavMesh::IsBaked()) << "a failed bake keeps the mesh there was";
    // The refused bakes left the first mesh in place, so it takes Clear to reach the unbaked state
    // checked below.
    NavMesh::Clear();
    EXPECT_FALSE(NavMesh::IsBaked());
    Vec3 nearest;
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, 10, nearest));
}

TEST_F(NavMeshTest, BakesFromTheSceneColliders) {
    engine.Load("Colliders", [](engine::Scene&) {
        engine::GameObject& groundObject = engine::GameObject::Create("ground");
        groundObject.layer = 8;
        groundObject.transform().position({0, -0.5f, 0});
        groundObject.AddComponent<engine::BoxCollider>(Vec3(0), Vec3(100, 1, 100));
        engine::GameObject& house = engine::GameObject::Create("house");
        house.layer = 9;
        house.transform().position({20, 4, 0});
        house.AddComponent<engine::BoxCollider>(Vec3(0), Vec3(10, 8, 10));
        engine::GameObject& prop = engine::GameObject::Create("prop");  // on no chosen layer
        prop.transform().position({-20, 0.5f, 0});
        prop.AddComponent<engine::BoxCollider>();
        // Runs inside the load callback, right after the colliders are added, so the bake has to
        // find them while the scene is still being set up. A failed ASSERT here leaves only the
        // lambda.
        ASSERT_TRUE(NavMesh::BakeFromColliders({}, engine::LayerMask::Of({8}), engine::LayerMask::Of({9})));
    });
    Vec3 nearest;
    ASSERT_TRUE(NavMesh::SamplePosition({20, 0, 0}, 10, nearest));
    // The house spans x 15 to 25 and z -5 to 5, so its centre is 5 from the nearest wall.
    EXPECT_GT(glm::distance(nearest, Vec3(20, 0, 0)), 5.f) << "the house is cut out";
    ASSERT_TRUE(NavMesh::SamplePosition({-20, 0, 0}, 0.5f, nearest));
    EXPECT_NEAR(nearest.x, -20, 0.05f) << "the prop is neither ground nor obstacle";
}

}  // namespace

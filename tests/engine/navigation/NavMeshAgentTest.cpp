// Agents on a baked city block: they walk around buildings to destinations behind them, stop
// within their stopping distance, never stand inside a footprint, take unreachable or
// off-mesh destinations to the nearest reachable point, follow teleports, and leave the crowd
// when disabled or destroyed.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationSystem.h"
#include "support/EngineFixture.h"

#include <DetourCrowd.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::GameObject;
using engine::NavMeshAgent;
using engine::NavMeshBox;
using engine::Vec3;

// Measures where walking agents end up on a navmesh baked from boxes, by distance in the x/z plane
// so that height steps do not count. The fixture bakes ground and buildings before a test body
// runs and keeps the building boxes to check positions against. Tests place an agent with
// AddAgent, give it a destination and pass frames to Walk, which steps the engine and checks the
// position after the step. A false hasPath ends a walk early; otherwise the frame limit does, so
// tests judge the outcome themselves afterwards.
float Flat(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// A 100×100 ground with a row of buildings: a long block across the middle and two houses.
class NavMeshAgentTest : public ::testing::Test {
protected:
    // A step is 1/30 s, so frame limits read as time: 1500 frames are 50 seconds. The bake is
    // checked with EXPECT because gtest's ASSERT macros return and cannot be used in a
    // constructor.
    NavMeshAgentTest() : engine(1.f / 30) {
        engine.Load("City", [](engine::Scene&) {});
        // Boxes are centre and full size. The block spans x -5 to 5 and z -20 to 20; the houses
        // span 21 to 29 and -29 to -21 on both axes.
        buildings = {{{0, 4, 0}, {10, 8, 40}}, {{25, 3, 25}, {8, 6, 8}}, {{-25, 3, -25}, {8, 6, 8}}};
        EXPECT_TRUE(engine::NavMesh::Bake({}, {{{0, -0.5f, 0}, {100, 1, 100}}}, buildings));
    }

    // The position is set before the component is added, because the agent joins the crowd at once
    // when a mesh exists: the crowd test counts two agents before any step.
    NavMeshAgent& AddAgent(Vec3 position) {
        GameObject& bot = GameObject::Create("bot");
        bot.transform().position(position);
        return bot.AddComponent<NavMeshAgent>();
    }

    // Compares x and z only and ignores rotation, so a point on a roof counts as inside, while one
    // exactly on a wall does not.
    bool InsideABuilding(Vec3 p) const {
        for (const NavMeshBox& b : buildings)
            if (std::abs(p.x - b.center.x) < b.size.x / 2 && std::abs(p.z - b.center.z) < b.size.z / 2)
                return true;
        return false;
    }

    // Steps until the agent stops moving toward its goal (or the time runs out); checks every
    // frame that it stands on open ground.
    void Walk(NavMeshAgent& agent, int maxFrames) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            engine.Step();
            const Vec3 p = agent.transform().position();
            ASSERT_FALSE(InsideABuilding(p)) << "inside a footprint at frame " << frame << ": " << p.x << ", " << p.z;
            ASSERT_LT(std::abs(p.x), 50.f);
            ASSERT_LT(std::abs(p.z), 50.f);
            // Tested after the step, so Walk(agent, 1) steps once even without a path. Running out
            // of frames is no failure here, and a failed ASSERT leaves only this function, not the
            // caller's loop.
            if (!agent.hasPath())
                return;
        }
    }

    int CrowdSize() const {
        dtCrowd* crowd = engine::NavigationSystem::Find()->crowd();
        dtCrowdAgent* active[engine::NavigationSystem::kMaxAgents];
        return crowd->getActiveAgents(active, engine::NavigationSystem::kMaxAgents);
    }

    testing_support::EngineFixture engine;
    std::vector<NavMeshBox> buildings;
};

TEST_F(NavMeshAgentTest, ReachesADestinationBehindABuildingAndStopsWithinItsStoppingDistance) {
    struct Case {
        float stoppingDistance;
        float speed;
    };
    // The way round by the block's corners is 25 + 10 + 25 = 60 units: at speed 3.5 about 17
    // seconds or 515 frames, well inside the 1500 allowed.
    const Case cases[] = {{0, 3.5f}, {1.5f, 6}, {4, 10}};
    for (const Case& c : cases) {
        NavMeshAgent& agent = AddAgent({-20, 0, 0});
        agent.stoppingDistance = c.stoppingDistance;
        agent.speed = c.speed;
        const Vec3 goal{20, 0, 0};  // straight through the middle block
        ASSERT_TRUE(agent.SetDestination(goal));
        float widest = 0;
        for (int frame = 0; frame < 1500 && agent.hasPath(); ++frame) {
            Walk(agent, 1);
            // Absolute z, since going round either end is equally short.
            widest = std::max(widest, std::abs(agent.transform().position().z));
        }
        const Vec3 end = agent.transform().position();
        EXPECT_FALSE(agent.hasPath()) << "arrived, stopping distance " << c.stoppingDistance;
        EXPECT_LE(Flat(end, goal), std::max(c.stoppingDistance, 0.1f) + 1e-3f)
            << "stopping distance " << c.stoppingDistance;
        EXPECT_GT(widest, 20.f) << "went around the block's end";
        EXPECT_LE(agent.remainingDistance(), std::max(c.stoppingDistance, 0.1f) + 0.25f)
            << "the path's length, heights included";
        // It stays stopped: a few more frames, and the same destination again, change nothing.
        agent.SetDestination(goal);
        engine.Step(10);
        EXPECT_LT(Flat(agent.transform().position(), end), 1e-3f);
        EXPECT_NEAR(glm::length(agent.velocity()), 0, 1e-4f);
        engine::Destroy(agent.gameObject());
        engine.Step();
    }
}

TEST_F(NavMeshAgentTest, UnreachableAndOffMeshDestinationsEndAtTheNearestReachablePoint) {
    struct Case {
        const char* what;
        Vec3 destination;
        Vec3 expected;  // where it should end, within a voxel or two
    };
    // The house's nearest wall is z = 21, 3 units from z = 24, against 4 to its walls in x; the
    // roof point is 2 from x = -5. Hence the expected points just outside those walls.
    const Case cases[] = {
        {"inside a house", {25, 0, 24}, {25, 0, 20.5f}},
        {"on the block's roof", {-3, 8, 0}, {-5.5f, 0, 0}},
        {"off the map", {400, 0, -10}, {49.f, 0, -10}},
    };
    for (const Case& c : cases) {
        NavMeshAgent& agent = AddAgent({-20, 0, 10});
        agent.speed = 8;
        engine::LogCapture log;
        // No path exists before the first SetDestination, so frame 0 is let through. Ending early
        // then needs a repeated request for a goal already reached to leave hasPath false.
        for (int frame = 0; frame < 1200 && (frame == 0 || agent.hasPath()); ++frame) {
            agent.SetDestination(c.destination);  // as a bot does, every frame
            Walk(agent, 1);
        }
        EXPECT_EQ(log.CountErrors(), 0) << c.what;
        EXPECT_FALSE(agent.hasPath()) << c.what;
        EXPECT_LT(Flat(agent.transform().position(), c.expected), 1.2f) << c.what;
        engine::Destroy(agent.gameObject());
        engine.Step();
    }
}

TEST_F(NavMeshAgentTest, FollowsATargetThatMovesEveryFrame) {
    NavMeshAgent& agent = AddAgent({-40, 0, -40});
    agent.speed = 6;
    agent.stoppingDistance = 1;
    Vec3 quarry{-30, 0, 40};
    for (int frame = 0; frame < 900; ++frame) {
        // Over 900 frames this covers 45 units, from x = -30 to 15, so the cap at 40 is not
        // reached.
        quarry.x = std::min(quarry.x + 0.05f, 40.f);  // 1.5 units per second along the top edge
        agent.SetDestination(quarry);
        Walk(agent, 1);
    }
    EXPECT_LT(Flat(agent.transform().position(), quarry), 2.f);
}

TEST_F(NavMeshAgentTest, ChasesACreepingTargetAroundTheBlock) {
    // The way lies around the 40-unit block's end; the target moves a little every frame, so the
    // agent must keep its plan rather than start a new one each frame.
    NavMeshAgent& agent = AddAgent({-20, 0, 0});
    agent.speed = 6;
    agent.stoppingDistance = 1;
    Vec3 quarry{20, 0, -8};
    float widest = 0;
    for (int frame = 0; frame < 900; ++frame) {
        // Passes z = 0 only after 400 frames. The way round the end nearer the target is about 54
        // units, some 270 frames at speed 6, so the agent is past the block before the other end
        // would become the shorter way.
        quarry.z = std::min(quarry.z + 0.02f, 8.f);
        agent.SetDestination(quarry);
        Walk(agent, 1);
        widest = std::max(widest, std::abs(agent.transform().position().z));
    }
    EXPECT_GT(widest, 20.f) << "went around the block's end";
    EXPECT_LT(Flat(agent.transform().position(), quarry), 1.5f);
}

TEST_F(NavMeshAgentTest, TeleportedObjectsWarpToTheMeshAndCarryOn) {
    NavMeshAgent& agent = AddAgent({-20, 0, 0});
    agent.SetDestination({-20, 0, 40});
    engine.Step(10);
    agent.transform().position({30, 0, -30});  // teleported by game code
    // The crowd keeps its own copy of the position, so this step must notice the outside move;
    // writing the crowd's copy back would return the agent to near its start.
    engine.Step();
    EXPECT_LT(Flat(agent.transform().position(), {30, 0, -30}), 1.f) << "warped, not dragged back";
    Walk(agent, 1500);
    EXPECT_LT(Flat(agent.transform().position(), {-20, 0, 40}), 0.1f) << "went on to its destination";

    agent.transform().position({0, 0, 1});  // into the middle block
    engine.Step();
    EXPECT_FALSE(InsideABuilding(agent.transform().position())) << "warped out to the nearest mesh point";
    EXPECT_TRUE(agent.Warp({10, 0, 10}));
    EXPECT_LT(Flat(agent.transform().position(), {10, 0, 10}), 0.05f);
}

TEST_F(NavMeshAgentTest, LeavesTheCrowdWhenDisabledOrDestroyed) {
    NavMeshAgent& first = AddAgent({-20, 0, 0});
    NavMeshAgent& second = AddAgent({-20, 0, 5});
    EXPECT_EQ(CrowdSize(), 2);
    first.SetDestination({-20, 0, 40});
    engine.Step(5);
    first.gameObject().SetActive(false);
    EXPECT_EQ(CrowdSize(), 1);
    const Vec3 parked = first.transform().position();
    engine.Step(30);
    EXPECT_EQ(first.transform().position(), parked) << "a disabled agent does not move";
    first.gameObject().SetActive(true);
    EXPECT_EQ(CrowdSize(), 2);
    EXPECT_FALSE(first.hasPath()) << "disabling cleared its path";

    // Here only the component is switched off, not its object; either way the agent must leave the
    // crowd without a step.
    second.enabled(false);
    EXPECT_EQ(CrowdSize(), 1);
    second.enabled(true);
    engine::Destroy(second.gameObject());
    engine.Step();
    EXPECT_EQ(CrowdSize(), 1);
}

TEST_F(NavMeshAgentTest, AgentsMadeBeforeTheBakeJoinWhenItComes) {
    engine::NavMesh::Clear();
    // Starts 3 above the ground so that the drop onto the mesh shows in y.
    NavMeshAgent& agent = AddAgent({-20, 3, 0});
    {
        engine::LogCapture log;
        for (int frame = 0; frame < 5; ++frame) {
            // Returns false for want of a mesh, yet the destination is kept and followed after the
            // bake.
            EXPECT_FALSE(agent.SetDestination({-20, 0, 30}));
            engine.Step();
        }
        EXPECT_EQ(log.CountErrors(), 1) << "said once, not every frame";
    }
    EXPECT_FALSE(agent.isOnNavMesh());
    ASSERT_TRUE(engine::NavMesh::Bake({}, {{{0, -0.5f, 0}, {100, 1, 100}}}, buildings));
    // No step in between: the agent joins during Bake.
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_NEAR(agent.transform().position().y, 0, 0.25f) << "placed on the mesh (heights come in voxel steps)";
    Walk(agent, 900);
    EXPECT_LT(Flat(agent.transform().position(), {-20, 0, 30}), 0.1f) << "the destination set before the bake";
}

TEST_F(NavMeshAgentTest, SpeedChangesTakeEffectAndTheObjectFacesItsMotion) {
    NavMeshAgent& agent = AddAgent({-40, 0, -40});
    agent.SetDestination({-40, 0, 40});
    engine.Step(60);
    // The start is z = -40, so adding 40 gives the distance covered in these two seconds; the
    // second leg subtracts it.
    const float slow = agent.transform().position().z + 40;
    agent.speed += 5;  // a bot's level-up
    engine.Step(60);
    const float fast = agent.transform().position().z + 40 - slow;
    // At a starting speed v the ratio is about (v + 5) / v, which stays above 1.8 for v below
    // 6.25.
    EXPECT_GT(fast, slow * 1.8f);
    EXPECT_NEAR(agent.transform().forward().z, 1, 0.05f) << "turned toward +z";
    EXPECT_NEAR(glm::length(agent.velocity()), agent.speed, 0.3f);
}

}  // namespace

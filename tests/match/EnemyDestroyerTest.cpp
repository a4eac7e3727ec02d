// Absorbable props: level and score value, the trigger collider they get on wake, and the road
// from capture to absorption (circling, pull, rise, credit, removal).
#include "control/EnemyTornadoController.h"
#include "control/PlayerController.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/ui/Text.h"
#include "hud/UIManager.h"
#include "match/ArenaLayers.h"
#include "match/EnemyDestroyer.h"
#include "match/GameManager.h"
#include "match/Stats.h"
#include "scenes/PropCatalog.h"
#include "support/ArenaFixture.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::Vec3;
using testing_support::ArenaFixture;
using testing_support::ArenaOptions;
using testing_support::PropColliders;

// About 212 units from the origin, so a player placed here stays out of reach of the props and
// bots under test.
const Vec3 kFarAway{-150, 0, -150};

ArenaOptions PlayerFarAway() {
    ArenaOptions options;
    options.playerPosition = kFarAway;
    return options;
}

// Leaves the height out, so a rising prop keeps the same distance as long as it only circles.
float Horizontal(Vec3 a, Vec3 b) {
    return glm::length(engine::Vec2(a.x - b.x, a.z - b.z));
}

// Compares each entry with the plain pointer, so the object itself need not be read.
bool Holds(const GameManager& manager, const engine::GameObject* prop) {
    return std::any_of(manager.allObjectOnScene.begin(), manager.allObjectOnScene.end(),
                       [prop](const engine::Ref<engine::GameObject>& entry) { return entry == prop; });
}

// --- Level and score value ------------------------------------------------------------------

TEST(PropScore, FollowsTheLevelTableAndTheArenasMaximum) {
    struct Case {
        int maxLvl;
        float lvl;
        float expectedLvl;
        float expectedScore;
    };
    // A fractional level scores like the whole level below it: 1.9 gives 2 and 7.9 gives 40.
    // Levels above the arena's maximum are lowered to it first, so 6.5 with a maximum of 6 becomes
    // 6 and gives 20, while 5.5 stays and gives 15. Levels below 1 are not raised, and score 50.
    const Case cases[] = {
        {8, 0.5f, 0.5f, 50}, {8, 1, 1, 2},        {8, 1.9f, 1.9f, 2}, {8, 2, 2, 3},  {8, 3, 3, 6},
        {8, 4, 4, 10},       {8, 5, 5, 15},       {8, 6, 6, 20},      {8, 7, 7, 40}, {8, 7.9f, 7.9f, 40},
        {8, 8, 8, 50},       {8, 9, 8, 50},       {8, -1, -1, 50},    {8, 0, 0, 50}, {6, 9, 6, 20},
        {6, 6.5f, 6, 20},    {6, 5.5f, 5.5f, 15}, {10, 9, 9, 50},
    };
    for (const Case& c : cases) {
        ArenaFixture arena(PlayerFarAway());
        // The maximum is set in the load callback, before the prop is added, because the prop's
        // level and score are checked right after AddProp, with no step between.
        arena.Load([&](ArenaFixture& a) { a.manager().maxLvl = c.maxLvl; });
        EnemyDestroyer& prop = arena.AddProp(c.lvl, {50, 0, 50});
        EXPECT_FLOAT_EQ(prop.lvl, c.expectedLvl) << "lvl " << c.lvl << ", maxLvl " << c.maxLvl;
        EXPECT_FLOAT_EQ(prop.scoreAdd, c.expectedScore) << "lvl " << c.lvl << ", maxLvl " << c.maxLvl;
        EXPECT_EQ(prop.gameObject().tag, "Prop");
    }
}

TEST(PropScore, ALevelBelowOneIsTakenByALevelOneTornado) {
    ArenaFixture arena;
    arena.Load();
    // Within reach of the player, who is still at level 1; a single step is enough for the
    // capture.
    EnemyDestroyer& prop = arena.AddProp(0.5f, {1.5f, 0, 0});
    arena.Step();
    EXPECT_TRUE(prop.isAround);
    EXPECT_EQ(prop.destroyer.Get(), &arena.player());
}

// --- The trigger collider -------------------------------------------------------------------

TEST(PropColliders, TheFirstBoxBecomesATriggerCentredAtNoNegativeCoordinate) {
    // One row gives the colliders a prop starts with and what must be there after it wakes: how
    // many boxes, and where the first one is centred.
    struct Case {
        PropColliders colliders;
        Vec3 centre;
        size_t boxes;  // after wake
        Vec3 centreAfter;
    };
    // A prop without a box gets one. A box with a mesh beside it is turned into the trigger, while
    // a box on its own gets a second box, which stays solid. Negative coordinates of the centre
    // are raised to 0 one by one: (-1, 2, -3) becomes (0, 2, 0).
    const Case cases[] = {
        {PropColliders::None, {0, 0, 0}, 1, {0, 0, 0}},
        {PropColliders::Mesh, {0, 0, 0}, 1, {0, 0, 0}},
        {PropColliders::Box, {0, 0.5f, 0}, 2, {0, 0.5f, 0}},
        {PropColliders::BoxAndMesh, {0, 0.5f, 0}, 1, {0, 0.5f, 0}},
        {PropColliders::BoxAndMesh, {-1, 2, -3}, 1, {0, 2, 0}},
        {PropColliders::BoxAndMesh, {1, -2, 3}, 1, {1, 0, 3}},
        {PropColliders::BoxAndMesh, {-0.5f, -0.5f, -0.5f}, 1, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        ArenaFixture arena(PlayerFarAway());
        arena.Load();
        EnemyDestroyer& prop = arena.AddProp(1, {50, 0, 50}, c.colliders, c.centre);
        const auto boxes = prop.gameObject().GetComponents<engine::BoxCollider>();
        const auto meshes = prop.gameObject().GetComponents<engine::MeshCollider>();
        // The cases have no names, so messages use the position in the table, taken from the
        // distance between the pointers.
        const int label = static_cast<int>(&c - cases);
        // Must stop the test on a wrong count, because boxes[0] is read next.
        ASSERT_EQ(boxes.size(), c.boxes) << "case " << label;
        EXPECT_TRUE(boxes[0]->isTrigger) << "case " << label;
        EXPECT_EQ(boxes[0]->center(), c.centreAfter) << "case " << label;
        for (size_t i = 1; i < boxes.size(); ++i)
            EXPECT_FALSE(boxes[i]->isTrigger) << "case " << label << ": a later box stays solid";
        for (const engine::MeshCollider* mesh : meshes)
            EXPECT_FALSE(mesh->isTrigger) << "case " << label;
        const bool hadMesh = c.colliders == PropColliders::Mesh || c.colliders == PropColliders::BoxAndMesh;
        EXPECT_EQ(meshes.size(), hadMesh ? 1u : 0u) << "case " << label;
    }
}

// Placed with the scene or at run time, a prop of the catalogue wakes with its kind's level.
TEST(PropCatalog, EveryKindIsATriggerBoxOverASolidModelAtItsLevel) {
    ArenaFixture arena(PlayerFarAway());
    std::vector<engine::GameObject*> objects;
    float x = -100;
    // The first batch is made while the scene loads, the second after it, in a separate row at z =
    // 120. Each prop stands 12 units further along x than the one before, starting at -88.
    arena.Load([&](ArenaFixture&) {
        for (const scenes::PropType& type : scenes::AllPropTypes())
            objects.push_back(&scenes::CreateProp(type.kind, {x += 12, 0, 80}, 30));
    });
    x = -100;
    for (const scenes::PropType& type : scenes::AllPropTypes())
        objects.push_back(&scenes::CreateProp(type.kind, {x += 12, 0, 120}, 30));
    const auto types = scenes::AllPropTypes();
    // The list holds the kinds twice, in the same order, so the remainder finds the kind of an
    // object from either batch.
    for (size_t i = 0; i < objects.size(); ++i) {
        const scenes::PropType& type = types[i % types.size()];
        const engine::GameObject& object = *objects[i];
        const auto* prop = object.GetComponent<EnemyDestroyer>();
        ASSERT_NE(prop, nullptr) << type.name;
        EXPECT_FLOAT_EQ(prop->lvl, type.level) << type.name;
        EXPECT_FLOAT_EQ(prop->scoreAdd, EnemyDestroyer::ScoreForLevel(type.level)) << type.name;
        EXPECT_EQ(object.tag, "Prop") << type.name;
        // The cast drops any fraction of the level, so the layer is the base plus the whole level.
        EXPECT_EQ(object.layer, arena::kPropLayerBase + static_cast<int>(type.level)) << type.name;
        const auto boxes = object.GetComponents<engine::BoxCollider>();
        // A second box would mean that waking had added one, although a catalogue prop already
        // brings a box and a mesh.
        ASSERT_EQ(boxes.size(), 1u) << type.name << " got an extra box";
        EXPECT_TRUE(boxes[0]->isTrigger) << type.name;
        EXPECT_GE(boxes[0]->center().y, 0) << type.name;
        ASSERT_NE(object.GetComponent<engine::MeshCollider>(), nullptr) << type.name;
        EXPECT_FALSE(object.GetComponent<engine::MeshCollider>()->isTrigger) << type.name;
    }
}

// --- From capture to absorption -------------------------------------------------------------

TEST(PropOrbit, ACapturedPropCirclesCounterClockwiseSeenFromAboveAt270DegreesPerSecond) {
    ArenaFixture arena(PlayerFarAway());
    EnemyTornadoController* bot = nullptr;
    EnemyDestroyer* prop = nullptr;
    arena.Load([&](ArenaFixture& a) {
        bot = &a.AddBot("Bot", {20, 0, 0}, 2);
        prop = &a.AddProp(1, {22, 0, 0});  // 2 units from the holder: it rises without a pull
    });
    ASSERT_TRUE(prop->isAround);
    // Read once before the loop, so the angles are right only while the holder stays where it is.
    const Vec3 centre = bot->GetChildPropsTransform()->position();
    // The prop starts 2 units along +x from its holder, which is angle 0. Ten passes of 5.4° end
    // at 54°, far from the ±180° where atan2 would jump.
    float angle = 0;  // from +x toward +z
    for (int pass = 1; pass <= 10; ++pass) {
        arena.Step();
        const Vec3 offset = prop->transform().position() - centre;
        const float now = glm::degrees(std::atan2(offset.z, offset.x));
        EXPECT_NEAR(now, angle + 5.4f, 1e-2) << "pass " << pass;  // 270 °/s × 0.02 s
        angle = now;
    }
}

TEST(PropOrbit, APropTakenWithinReachRisesFromTheNextPassWithoutAPull) {
    ArenaFixture arena(PlayerFarAway());
    EnemyTornadoController* bot = nullptr;
    EnemyDestroyer* prop = nullptr;
    arena.Load([&](ArenaFixture& a) {
        bot = &a.AddBot("Bot", {20, 0, 0}, 2);
        prop = &a.AddProp(1, {22, 0, 0});
    });
    ASSERT_TRUE(prop->isAround);
    // Captured but not yet rising: the two flags mark separate stages, and the next pass makes the
    // switch.
    ASSERT_FALSE(prop->isEnterCollider);
    const Vec3 centre = bot->GetChildPropsTransform()->position();

    arena.Step();  // the pass that finds it within 2.2 only switches to rising
    EXPECT_TRUE(prop->isEnterCollider);
    EXPECT_NEAR(Horizontal(prop->transform().position(), centre), 2, 1e-4);
    // The height is still 0 after the switching pass; lifting starts one pass later.
    EXPECT_NEAR(prop->transform().position().y, 0, 1e-5);

    arena.Step();
    EXPECT_NEAR(Horizontal(prop->transform().position(), centre), 2, 1e-3) << "no pull once it rises";
    // 10 units per second × 0.02 s = 0.2 for a single pass.
    EXPECT_NEAR(prop->transform().position().y, 0.2f, 1e-3) << "10 units per second";
    EXPECT_LT(prop->transform().localScale().x, 1) << "it shrinks as it rises";
}

// Measures the distance after each pass and compares it with the pass before, so the pull is
// checked step by step and not only by its end.
TEST(PropOrbit, APropTakenFarAwayIsPulledAtSixUnitsPerSecondUntilWithinReach) {
    ArenaFixture arena(PlayerFarAway());
    EnemyTornadoController* bot = nullptr;
    EnemyDestroyer* prop = nullptr;
    arena.Load([&](ArenaFixture& a) {
        bot = &a.AddBot("Bot", {20, 0, 0}, 2);
        // Radius 12 takes in the prop 10 units away; at scale 1 the sphere would reach only 3.
        bot->transform().localScale(Vec3(4));  // a sphere of radius 12
        prop = &a.AddProp(1, {30, 0, 0});
    });
    ASSERT_TRUE(prop->isAround);
    const Vec3 centre = bot->GetChildPropsTransform()->position();
    float distance = 10;
    int passes = 0;
    // The limit of 200 passes ends the loop if the prop never comes within reach; the checks on
    // the number of passes then fail.
    while (!prop->isEnterCollider && passes < 200) {
        arena.Step();
        ++passes;
        const float now = glm::distance(prop->transform().position(), centre);
        // The flag is read after the step, so the pass that sets it lands in the other branch,
        // where the distance must not have changed. A pull is 6 units per second × 0.02 s = 0.12.
        if (!prop->isEnterCollider) {
            EXPECT_NEAR(now, distance - 0.12f, 1e-3) << "pass " << passes;
        } else {
            EXPECT_NEAR(now, distance, 1e-3) << "the pass that switches to rising does not pull";
        }
        distance = now;
    }
    EXPECT_LE(distance, 2.2f);
    // The last pull began above 2.2 and took off 0.12, so the prop cannot have stopped closer than
    // 2.08.
    EXPECT_GT(distance, 2.2f - 0.12f);
    // (10 - 2.2) / 0.12 = 65 pulls (66 when rounding leaves it a hair above 2.2), then the switch.
    EXPECT_GE(passes, 66);
    EXPECT_LE(passes, 67);
}

// Follows one prop from capture to removal through a Ref, which turns false once the object is
// destroyed. The raw component pointer is used only before the loop, while the object still
// exists.
TEST(PropAbsorption, FiveUnitsAboveTheHolderThePropIsCreditedOnceAndLeavesTheMatch) {
    ArenaFixture arena;
    engine::Ref<engine::GameObject> object;
    float scoreAdd = 0;
    arena.Load([&](ArenaFixture& a) {
        EnemyDestroyer& prop = a.AddProp(1, {2, 0, 0});
        object = &prop.gameObject();
    });
    EnemyDestroyer* prop = object->GetComponent<EnemyDestroyer>();
    scoreAdd = prop->scoreAdd;
    ASSERT_TRUE(prop->isAround);
    ASSERT_TRUE(Holds(arena.manager(), object.Get()));
    // A marker: the final text can only come from the rewrite that goes with the credit.
    arena.ui().scoreText->text("stale");

    float highest = 0;
    int passes = 0;
    const engine::Transform* holder = arena.player().GetChildPropsTransform();
    while (object && passes < 100) {
        // Height in the holder's own space, taken before each step and overwritten every time.
        // After the loop it is the last height seen before the prop was removed.
        highest = holder->InverseTransformPoint(object->transform().position()).y;
        arena.Step();
        ++passes;
    }
    ASSERT_FALSE(object) << "destroyed";
    // One pass to switch, then 25 rises of 0.2 (26 when rounding leaves it a hair below 5).
    EXPECT_GE(passes, 1 + 25);
    EXPECT_LE(passes, 1 + 26);
    // The last height seen lies below the limit of 5, but by no more than about one rise of 0.2;
    // the bound of 4.7 leaves some slack.
    EXPECT_GE(highest, 4.7f);
    EXPECT_LT(highest, 5);
    PlayerController& player = arena.player();
    EXPECT_FLOAT_EQ(player.Score(), scoreAdd);
    EXPECT_EQ(player.countItems, 1);
    EXPECT_EQ(arena.ui().scoreText->text(), "2/30");
    // This was the only prop in the arena, so the manager's list must be empty and must not keep
    // an entry for the destroyed object.
    EXPECT_TRUE(arena.manager().allObjectOnScene.empty());
    // Ten more steps would bring out a second credit for the same prop.
    arena.Step(10);
    EXPECT_EQ(player.countItems, 1);
}

TEST(PropAbsorption, APropWithoutTornadoIsRemovedWithoutCredit) {
    ArenaFixture arena;
    EnemyDestroyer* prop = nullptr;
    // 60 units from the player and with no bots about, so nothing has captured it.
    arena.Load([&](ArenaFixture& a) { prop = &a.AddProp(3, {60, 0, 0}); });
    // Taken before the removal, so the test can watch the object go without touching the component
    // again.
    engine::Ref<engine::GameObject> object = &prop->gameObject();
    // Acts in two stages: the manager's list loses the prop at once, while the object lives on
    // until the step.
    prop->DetroyEnemy();
    EXPECT_FALSE(Holds(arena.manager(), object.Get()));
    EXPECT_TRUE(object) << "removal waits for the end of the step";
    arena.Step();
    EXPECT_FALSE(object);
    EXPECT_EQ(arena.player().countItems, 0);
    EXPECT_FLOAT_EQ(arena.player().Score(), 0);
}

TEST(PropAbsorption, APropGoesOnToItsTornadoAfterTheTornadoIsSwallowed) {
    ArenaFixture arena(PlayerFarAway());
    EnemyTornadoController* big = nullptr;
    EnemyTornadoController* small = nullptr;
    engine::Ref<engine::GameObject> object;
    arena.Load([&](ArenaFixture& a) {
        // Small stands 2 units from the prop and captures it while the scene loads; Big waits 60
        // units away.
        small = &a.AddBot("Small", {20, 0, 0}, 1);
        big = &a.AddBot("Big", {80, 0, 0}, 3);
        object = &a.AddProp(1, {22, 0, 0}).gameObject();
    });
    ASSERT_EQ(object->GetComponent<EnemyDestroyer>()->destroyer.Get(), small);
    // About 1.4 units from Small, so level 3 swallows level 1 in the next step, with the prop
    // still on its way.
    big->transform().position({21, 0, 1});
    arena.Step();
    ASSERT_TRUE(small->isDead);
    // Waits for the prop to be absorbed, for 100 steps at most.
    arena.StepUntil([&] { return !object; }, 100);
    EXPECT_FALSE(object);
    // The credit goes to the tornado that made the capture, even though it is dead by now. The one
    // that swallowed it inherits nothing.
    EXPECT_EQ(small->countItems, 1);
    EXPECT_EQ(big->countItems, 0);
}

}  // namespace

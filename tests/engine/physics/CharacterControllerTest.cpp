// The character mover: lands on the ground, slides along walls, never tunnels or ends inside a
// solid box at any frame time, and collides only with solid colliders of its mask.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Penetration.h"
#include "engine/physics/Physics.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using engine::BoxCollider;
using engine::CharacterController;
using engine::CollisionFlags;
using engine::GameObject;
using engine::HasFlag;
using engine::Vec3;
using testing_support::EngineFixture;

// A 200×200 ground whose top is y = 0 and a tornado-sized controller standing on it.
class CharacterControllerTest : public ::testing::Test {
protected:
    // Objects are created only after Load with an empty scene callback. The ground is centred at y
    // = -0.5 with height 1, which puts its top at 0. The mover is 2 tall and centred at y = 1, so
    // it starts with its bottom exactly on that top.
    CharacterControllerTest() : engine(1.f / 60) {
        engine.Load("Mover", [](engine::Scene&) {});
        ground = &AddBox({0, -0.5f, 0}, {200, 1, 200});
        GameObject& player = GameObject::Create("player");
        player.transform().position({0, 1, 0});
        mover = &player.AddComponent<CharacterController>();
        mover->radius(0.5f);
        mover->height(2);
    }

    BoxCollider& AddBox(Vec3 position, Vec3 size, engine::Quat rotation = engine::Identity(), int layer = 0) {
        GameObject& object = GameObject::Create("box");
        object.layer = layer;
        object.transform().position(position);
        object.transform().rotation(rotation);
        return object.AddComponent<BoxCollider>(Vec3(0), size);
    }

    Vec3 Position() const { return mover->transform().position(); }

    // Deepest overlap of the mover with any solid box; 0 when free.
    float WorstOverlap() const {
        // Takes the maximum penetration depth over enabled, non-trigger boxes, so triggers and
        // disabled boxes can overlap the mover without counting. Only BoxCollider objects are
        // searched; contact with a capsule has to be checked by position instead.
        float worst = 0;
        const engine::CapsuleShape capsule = mover->worldCapsule();
        for (BoxCollider* box : engine::FindObjectsOfType<BoxCollider>())
            if (box->isActiveAndEnabled() && !box->isTrigger)
                if (auto p = engine::Penetration::Between(capsule, box->worldShape()))
                    worst = std::max(worst, p->depth);
        return worst;
    }

    EngineFixture engine;
    // Plain pointers filled in by the constructor body; the test class doesn't delete what they
    // point to.
    BoxCollider* ground = nullptr;
    CharacterController* mover = nullptr;
};

TEST_F(CharacterControllerTest, FallsAndLandsOnTheGround) {
    engine.Step();  // a frame has passed: velocity divides by its time
    mover->transform().position({3, 6, 3});
    // 120 frames at 5/60 give up to 10 units of fall, while landing takes only 5 (centre from 6 to
    // 1). The second half of the loop therefore keeps pressing into the ground, and overlap is
    // checked after each frame, not just at the end.
    for (int frame = 0; frame < 120; ++frame) {
        mover->Move(Vec3(0, -5, 0) / 60.f);
        ASSERT_LE(WorstOverlap(), 1e-3f);
    }
    EXPECT_NEAR(Position().y, 1, 1e-3f) << "capsule bottom on y = 0";
    EXPECT_NEAR(Position().x, 3, 1e-4f);
    EXPECT_TRUE(mover->isGrounded());
    // Exact equality, not HasFlag: touching the ground must not also report Sides or Above.
    EXPECT_EQ(mover->collisionFlags(), CollisionFlags::Below);

    // Walking on: grounded each frame, height kept, full horizontal speed.
    for (int frame = 0; frame < 60; ++frame) {
        // The downward part stays in the motion while walking, so each frame meets the ground
        // again. 60 frames at 6/60 add 6 units, taking x from 3 to 9.
        mover->Move(Vec3(6, -5, 0) / 60.f);
        ASSERT_TRUE(mover->isGrounded()) << "frame " << frame;
    }
    EXPECT_NEAR(Position().x, 9, 1e-3f);
    EXPECT_NEAR(Position().y, 1, 1e-3f);
    EXPECT_NEAR(mover->velocity().x, 6, 1e-2f);

    // Standing still within the skin of the ground still counts as grounded; high above does not.
    mover->Move(Vec3(0));
    EXPECT_TRUE(mover->isGrounded());
    // A centre at y = 3 leaves the capsule bottom 2 units above the ground, and the short sideways
    // move has nothing to touch, so the flags must go back to None.
    mover->transform().position({9, 3, 0});
    mover->Move(Vec3(0.1f, 0, 0));
    EXPECT_FALSE(mover->isGrounded());
    EXPECT_EQ(mover->collisionFlags(), CollisionFlags::None);
}

TEST_F(CharacterControllerTest, SlidesAlongAWall) {
    AddBox({3, 2, 0}, {1, 4, 40});  // wall face at x = 2.5
    // The full motion would be 8 units in both x and z. The wall stops x at 2.5 - 0.5 = 2, while z
    // must still reach 8, and the wall runs to z = 20, so its end isn't reached.
    for (int frame = 0; frame < 120; ++frame)
        mover->Move(Vec3(4, -5, 4) / 60.f);
    EXPECT_NEAR(Position().x, 2.0f, 1e-3f) << "against the wall face";
    EXPECT_NEAR(Position().z, 8, 1e-2f) << "the motion along the wall is kept";
    EXPECT_TRUE(HasFlag(mover->collisionFlags(), CollisionFlags::Sides));
    EXPECT_TRUE(HasFlag(mover->collisionFlags(), CollisionFlags::Below));

    // A wall turned 45 degrees: sliding follows its face.
    mover->transform().position({0, 1, -10});
    AddBox({0, 2, -6}, {20, 4, 1}, engine::AngleAxis(45, engine::kUp));
    for (int frame = 0; frame < 120; ++frame)
        mover->Move(Vec3(0, -5, 3) / 60.f);
    EXPECT_LE(WorstOverlap(), 1e-3f);
    // The free path would run straight along z with x at 0. Contact comes near z = -7.41, and half
    // of the remaining 3.41 units turns into x, about 1.7. The absolute value lets the test accept
    // a slide to either side.
    EXPECT_GT(std::abs(Position().x), 0.5f) << "deflected sideways by the slanted face";
}

TEST_F(CharacterControllerTest, NeverTunnelsThroughAThinBoxAtLargeFrameTimes) {
    struct Case {
        const char* what;
        Vec3 displacement;
        Vec3 end;  // where it comes to rest: against the walls, which are 0.05 thick
    };
    // Wall centre minus half its thickness minus the mover's radius: 9.475.
    const float stop = 10 - 0.025f - 0.5f;
    const Case cases[] = {
        {"one long jump", {60, 0, 0}, {stop, 1, 0}},
        {"a quarter-second frame at tornado speed", Vec3(120, -5, 0) * 0.25f, {stop, 1, 0}},
        {"diagonal into the corner", {50, -1, 50}, {stop, 1, stop}},
        {"straight down through the ground", {0, -80, 0}, {0, 1, 0}},
    };
    AddBox({10, 2, 0}, {0.05f, 4, 400});  // a thin wall across x = 10
    AddBox({0, 2, 10}, {400, 4, 0.05f});  // and one across z = 10
    for (const Case& c : cases) {
        // Each case restarts from the same free spot, so a result doesn't depend on the case
        // before it.
        mover->transform().position({0, 1, 0});
        mover->Move(c.displacement);
        EXPECT_NEAR(Position().x, c.end.x, 1e-2f) << c.what;
        EXPECT_NEAR(Position().y, c.end.y, 1e-2f) << c.what;
        EXPECT_NEAR(Position().z, c.end.z, 1e-2f) << c.what;
        EXPECT_LE(WorstOverlap(), 1e-3f) << c.what;
    }
}

// Steers its controller every frame as the player's steering does: velocity × frame time.
class Steering : public engine::Component {
public:
    Vec3 velocity{0};

protected:
    // Looks up the controller on its own object and uses the result unchecked, so a
    // CharacterController must sit beside this component. Scaling by the frame time makes the step
    // grow with slow frames.
    void Update() override { GetComponent<CharacterController>()->Move(velocity * engine::Time::deltaTime()); }
};

TEST(CharacterControllerFrames, HoldsAtAThinWallWhenFramesTakeAQuarterSecond) {
    // Uses its own fixture because CharacterControllerTest fixes the frame time at 1/60. Here Move
    // is driven from a component's Update through Step, not called directly by the test.
    EngineFixture slowFrames(0.25f);
    CharacterController* mover = nullptr;
    slowFrames.Load("Slow", [&mover](engine::Scene&) {
        GameObject& ground = GameObject::Create("ground");
        ground.transform().position({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>(Vec3(0), Vec3(400, 1, 400));
        GameObject& wall = GameObject::Create("wall");
        wall.transform().position({20, 2, 0});
        wall.AddComponent<BoxCollider>(Vec3(0), Vec3(0.02f, 4, 100));
        GameObject& player = GameObject::Create("player");
        player.transform().position({0, 1, 0});
        mover = &player.AddComponent<CharacterController>();
        player.AddComponent<Steering>().velocity = {160, -5, 0};  // 40 units a frame
    });
    slowFrames.Step(8);
    // 20 minus half the 0.02 thickness minus the radius gives 19.49. One 40-unit frame would
    // otherwise end far behind the wall.
    EXPECT_NEAR(mover->transform().position().x, 20 - 0.01f - 0.5f, 1e-3f) << "stopped at the wall";
    EXPECT_TRUE(mover->isGrounded());
    EXPECT_TRUE(HasFlag(mover->collisionFlags(), CollisionFlags::Sides));
}

TEST_F(CharacterControllerTest, NeverEndsInsideASolidBoxAmongRandomBoxes) {
    // The fixed seed repeats the same boxes and moves on each run of a build. All draws share this
    // one generator, so adding or removing a draw changes everything after it.
    std::mt19937 rng(3);
    const auto uniform = [&](float low, float high) { return std::uniform_real_distribution<float>(low, high)(rng); };
    for (int i = 0; i < 60; ++i) {
        Vec3 at{uniform(-20, 20), uniform(0, 3), uniform(-20, 20)};
        if (std::abs(at.x) < 4 && std::abs(at.z) < 4)
            at.x += 8;  // keep the start free
        AddBox(at, {uniform(0.05f, 5), uniform(0.05f, 4), uniform(0.05f, 5)},
               engine::Euler({uniform(-30, 30), uniform(0, 360), uniform(-30, 30)}));
    }
    for (int move = 0; move < 400; ++move) {
        // Mostly short moves, every tenth a long dash to anywhere in the box field (and back).
        const Vec3 target = move % 10 == 0
                                ? Vec3(uniform(-25, 25), uniform(0, 4), uniform(-25, 25))
                                : Position() + Vec3(uniform(-1.5f, 1.5f), uniform(-0.4f, 0.2f), uniform(-1.5f, 1.5f));
        // Move takes a displacement, so the current position is subtracted from the target.
        // Blocked moves end short of it, and the next move starts from wherever this one stopped.
        mover->Move(target - Position());
        // ASSERT ends the test at the first bad move, since later positions build on it.
        ASSERT_LE(WorstOverlap(), 2e-3f) << "move " << move;
        ASSERT_GE(Position().y, 1 - 1e-3f) << "never below the ground, move " << move;
    }
}

TEST_F(CharacterControllerTest, CollidesOnlyWithSolidCollidersOfItsMask) {
    BoxCollider& trigger = AddBox({3, 1, 0}, {1, 2, 10});
    trigger.isTrigger = true;
    AddBox({6, 1, 0}, {1, 2, 10}, engine::Identity(), /*layer=*/5);  // a prop layer left out of the mask
    BoxCollider& disabled = AddBox({9, 1, 0}, {1, 2, 10});
    disabled.enabled(false);
    GameObject& child = GameObject::Create("held prop", &mover->transform());
    child.AddComponent<BoxCollider>(Vec3(0), Vec3(3));  // its own children never push it
    // Layer 0, which holds the ground, stays in the mask, so the mover still has a floor.
    mover->collisionMask = engine::LayerMask::Everything().Without(5);
    AddBox({14, 2, 0}, {1, 4, 10}, engine::Identity(), /*layer=*/2);  // a building: blocks

    // 240 frames at 8/60 would cover 32 units, enough to pass every obstacle. The building's near
    // face is at 13.5, so the centre stops at 13.
    for (int frame = 0; frame < 240; ++frame)
        mover->Move(Vec3(8, -5, 0) / 60.f);
    EXPECT_NEAR(Position().x, 13, 1e-3f) << "passes trigger, masked prop, disabled box; stops at the building";

    // With the full mask, the prop's face at 5.5 stops the centre at 5. The trigger at x = 3 is
    // still passed, which shows that its trigger state, not its layer, keeps it from blocking.
    mover->collisionMask = engine::LayerMask::Everything();
    mover->transform().position({0, 1, 0});
    for (int frame = 0; frame < 240; ++frame)
        mover->Move(Vec3(8, -5, 0) / 60.f);
    EXPECT_NEAR(Position().x, 5, 1e-3f) << "the prop layer now blocks";
}

TEST_F(CharacterControllerTest, PushedOutWhenPlacedInsideAndHitsCeilings) {
    AddBox({0, 1, 4}, {2, 2, 2});
    mover->transform().position({0, 1, 3.8f});  // teleported half into a box
    // A zero displacement must still resolve the overlap. The box spans z from 3 to 5, so the
    // shortest way out is 0.8 + 0.5 = 1.3 back through the near face, against 1.5 along x or 2
    // upward. That is a sideways push, hence Sides.
    mover->Move(Vec3(0));
    EXPECT_LE(WorstOverlap(), 1e-3f);
    EXPECT_TRUE(HasFlag(mover->collisionFlags(), CollisionFlags::Sides));

    AddBox({-10, 3.5f, 0}, {4, 1, 4});  // a ceiling with its underside at y = 3
    mover->transform().position({-10, 1, 0});
    // Unblocked, the centre would rise to 5; the ceiling at 3 minus the half height of 1 holds it
    // at 2.
    mover->Move({0, 4, 0});
    EXPECT_NEAR(Position().y, 2, 1e-3f) << "head stopped by the ceiling";
    EXPECT_TRUE(HasFlag(mover->collisionFlags(), CollisionFlags::Above));
}

TEST_F(CharacterControllerTest, ScaledControllerAndOtherCapsules) {
    mover->transform().localScale({2, 2, 2});  // a grown tornado: radius 1, height 4
    mover->transform().position({0, 5, 0});
    for (int frame = 0; frame < 60; ++frame)
        mover->Move(Vec3(0, -5, 0) / 60.f);
    // The scaled half height is 2, so the centre rests at y = 2 on the ground.
    EXPECT_NEAR(Position().y, 2, 1e-3f);

    GameObject& post = GameObject::Create("post");
    post.transform().position({5, 1, 0});
    post.AddComponent<engine::CapsuleCollider>().radius(0.5f);
    // The mover and the post share z = 0, so the contact is head-on and nothing turns the motion
    // around the post.
    for (int frame = 0; frame < 120; ++frame)
        mover->Move(Vec3(5, -5, 0) / 60.f);
    EXPECT_NEAR(Position().x, 3.5f, 1e-3f) << "stopped by the capsule: radii 1 + 0.5";
}

TEST_F(CharacterControllerTest, IsFoundByOverlapQueriesAndRefusesMovesWhenDisabled) {
    const auto hits = engine::Physics::OverlapSphere({0, 1, 0}, 0.1f);
    EXPECT_NE(std::find(hits.begin(), hits.end(), mover), hits.end());
    mover->Move({30, 0, 0});
    // No Step runs between the move and this query, so queries must see the new position straight
    // after Move.
    const auto moved = engine::Physics::OverlapSphere({30, 1, 0}, 0.1f);
    EXPECT_NE(std::find(moved.begin(), moved.end(), mover), moved.end()) << "found where it moved to";

    engine::LogCapture log;
    mover->enabled(false);
    EXPECT_EQ(mover->Move({1, 0, 0}), CollisionFlags::None);
    EXPECT_NEAR(Position().x, 30, 1e-4f);
    // Enabled again so that the next refusal comes from the NaN displacement, not from the
    // disabled state.
    mover->enabled(true);
    mover->Move({NAN, 0, 0});
    // A NaN position would fail this check too, because comparisons with NaN are false.
    EXPECT_NEAR(Position().x, 30, 1e-4f);
    // One error for the disabled move and one for the NaN move.
    EXPECT_EQ(log.CountErrors(), 2);
}

}  // namespace

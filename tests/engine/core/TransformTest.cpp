// Transform hierarchy: world pose through parents, re-parenting that keeps the world pose,
// rotation about a point, point and direction conversions.
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

using engine::GameObject;
using engine::Vec3;
using testing_support::EngineFixture;

// Checks world poses computed through a parent and child, and how they hold up when the hierarchy
// changes. The fixture gives the parent an offset, a quarter turn and a scale, so each test starts
// from a pose where all three matter. Vectors are compared per component within 1e-4, which
// absorbs the rounding of rotations.
void ExpectNear(Vec3 actual, Vec3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

class TransformTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.Load("Arena", [this](engine::Scene&) {
            parent = &GameObject::Create("parent").transform();
            child = &GameObject::Create("child", parent).transform();
        });
        // Offset, rotation and scale all differ from the identity, so leaving any of them out of
        // the chain shows in the child's world position.
        parent->localPosition({10, 0, 0});
        parent->localRotation(engine::AngleAxis(90, engine::kUp));
        parent->localScale({2, 2, 2});
        child->localPosition({1, 0, 0});
    }
    EngineFixture engine;
    engine::Transform* parent = nullptr;
    engine::Transform* child = nullptr;
};

TEST_F(TransformTest, WorldPoseComesThroughTheParentChain) {
    // 90 degrees about up turns +x into -z; scale 2 doubles the offset.
    ExpectNear(child->position(), {10, 0, -2}, "child position");
    ExpectNear(child->lossyScale(), {2, 2, 2}, "child scale");
    // Forward is local +z, which the parent's quarter turn about up carries to +x.
    ExpectNear(child->forward(), {1, 0, 0}, "child forward");
    ExpectNear(parent->TransformPoint({1, 0, 0}), child->position(), "TransformPoint");
    // The inverse undoes the steps backwards: {10, 0, -2} less the offset is {0, 0, -2}, turned
    // back {2, 0, 0}, halved {1, 0, 0}.
    ExpectNear(parent->InverseTransformPoint(child->position()), {1, 0, 0}, "InverseTransformPoint");
    // A direction takes the rotation only: with scale its length would be 2, and with the offset x
    // would be 11.
    ExpectNear(parent->TransformDirection({0, 0, 1}), {1, 0, 0}, "TransformDirection keeps length");
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseAndMovesWithTheNewParent) {
    auto& holder = GameObject::Create("holder").transform();
    holder.position({0, 5, 0});
    const Vec3 before = child->position();
    child->SetParent(&holder);
    ExpectNear(child->position(), before, "world position kept");
    // The new parent does not supply the old one's scale, so the child's own local scale has to
    // take over the factor of 2.
    ExpectNear(child->lossyScale(), {2, 2, 2}, "world scale kept");
    holder.position({0, 6, 0});
    // The holder goes from y 5 to 6, and only that difference of 1 reaches the child.
    ExpectNear(child->position(), before + Vec3(0, 1, 0), "follows the new parent");
    child->SetParent(nullptr);
    ExpectNear(child->position(), before + Vec3(0, 1, 0), "root keeps the pose");
    EXPECT_EQ(holder.childCount(), 0);
}

TEST_F(TransformTest, SetParentRefusesACycle) {
    engine::LogCapture log;
    // The child already hangs below the parent, so accepting this would close a loop in which a
    // walk up the parents never ends.
    parent->SetParent(child);
    EXPECT_EQ(parent->parent(), nullptr);
    EXPECT_EQ(log.CountErrors(), 1);
}

TEST_F(TransformTest, RotateAroundTurnsPositionAndRotation) {
    auto& prop = GameObject::Create("prop").transform();
    prop.position({3, 1, 0});
    prop.RotateAround({0, 0, 0}, engine::kUp, 90);
    // The axis is vertical, so y stays 1 while x = 3 turns into z = -3.
    ExpectNear(prop.position(), {0, 1, -3}, "position turned");
    ExpectNear(prop.forward(), {1, 0, 0}, "rotation turned");
    // With the turn above this makes 4 × 90 = 360 degrees, and the rounding of all four must stay
    // within the tolerance.
    for (int i = 0; i < 3; ++i)
        prop.RotateAround({0, 0, 0}, engine::kUp, 90);
    ExpectNear(prop.position(), {3, 1, 0}, "a full turn comes back");
}

}  // namespace

// Physics::OverlapSphere against single colliders: exact sphere–box and sphere–capsule contact
// through the whole parent chain, triggers, disabled and inactive colliders, moves and destroys.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using engine::BoxCollider;
using engine::Collider;
using engine::GameObject;
using engine::Physics;
using engine::Quat;
using engine::Vec3;
using testing_support::EngineFixture;

// Asks for exactly one occurrence, so a collider reported twice fails an expected find. Only the
// address is compared, and other colliders in the result are ignored.
bool Finds(Vec3 centre, float radius, const Collider* collider) {
    const auto hits = Physics::OverlapSphere(centre, radius);
    return std::count(hits.begin(), hits.end(), collider) == 1;
}

// Each test gets its own engine with an empty scene loaded, so colliders from one test cannot turn
// up in the next.
class PhysicsOverlapTest : public ::testing::Test {
protected:
    PhysicsOverlapTest() {
        engine.Load("Overlap", [](engine::Scene&) {});
    }
    // Shares its name with the namespace: before :: the compiler looks only for namespaces and
    // types, so engine::Destroy and engine.Step() both work inside the tests.
    EngineFixture engine;
};

// One box (size 2 unless said otherwise) under a parent; a sphere; found or not.
TEST_F(PhysicsOverlapTest, SphereAgainstBoxCases) {
    // The defaults let a row name only what differs from an unturned box of size 2 at the origin.
    // Designated initialisers must follow the order of declaration, so a new field has to be
    // placed where the rows can keep that order.
    struct Case {
        const char* what;
        Vec3 sphere;
        // Some radii sit just on either side of contact: from (2, 2, 2) to the corner (1, 1, 1) is
        // the square root of 3, about 1.73205, so 1.732 misses and 1.7321 hits.
        float radius;
        // Touching counts as found: a sphere of radius 2 at x = 3 just meets the face at x = 1.
        bool found;
        Vec3 boxPosition = Vec3(0);
        Quat boxRotation = engine::Identity();
        Vec3 parentPosition = Vec3(0);
        Quat parentRotation = engine::Identity();
        // Scales the child's offset as well as its size. With the parent at x = 10 and scale 3, a
        // box at local x = 1 is centred on 13 and runs from 10 to 16, so 12.9 is inside and 16.1
        // outside. With scale -2 a box at 2 lands on -4 and runs from -6 to -2.
        Vec3 parentScale = Vec3(1);
        Vec3 center = Vec3(0);
        Vec3 size = Vec3(2);
        bool trigger = false;
        bool componentEnabled = true;
        bool objectActive = true;
        bool parentActive = true;
    };
    // Turned by 45 degrees, the box's corners reach 1.414 along x, so 1.3 is inside, while (0.9,
    // 0, 0.9) lies 1.27 out along a face's normal, past the face at 1.
    const Quat turn45 = engine::AngleAxis(45, engine::kUp);
    // Carries +x to -z. A child at local x = 3 under a parent at x = 10 ends up at (10, 0, -3);
    // with offset 2 and scale 3 its box runs from z = -3 to -9.
    const Quat turn90 = engine::AngleAxis(90, engine::kUp);
    // One case per line reads as a table.
    // clang-format off
    const Case cases[] = {
        {.what = "apart along x", .sphere = {3.01f, 0, 0}, .radius = 2, .found = false},
        {.what = "touching a face", .sphere = {3, 0, 0}, .radius = 2, .found = true},
        {.what = "just past a corner", .sphere = {2, 2, 2}, .radius = 1.732f, .found = false},
        {.what = "reaching a corner", .sphere = {2, 2, 2}, .radius = 1.7321f, .found = true},
        {.what = "apart diagonally though the bounds overlap", .sphere = {1.8f, 1.8f, 0}, .radius = 1.1f, .found = false},
        {.what = "centre inside", .sphere = {0.5f, -0.5f, 0.9f}, .radius = 1, .found = true},
        {.what = "radius 0, centre inside", .sphere = {0.99f, 0, 0}, .radius = 0, .found = true},
        {.what = "radius 0, centre on a face", .sphere = {1, 0, 0}, .radius = 0, .found = true},
        {.what = "radius 0, centre just outside", .sphere = {1.01f, 0, 0}, .radius = 0, .found = false},
        {.what = "box engulfs the sphere", .sphere = {0.1f, 0.1f, 0.1f}, .radius = 0.2f, .found = true},
        {.what = "sphere engulfs the box", .sphere = {0, 0, 0}, .radius = 50, .found = true},
        {.what = "rotated: a corner reaches out along x", .sphere = {1.3f, 0, 0}, .radius = 0, .found = true,
         .boxRotation = turn45},
        {.what = "rotated: the unrotated corner is outside", .sphere = {0.9f, 0, 0.9f}, .radius = 0, .found = false,
         .boxRotation = turn45},
        {.what = "rotated about x", .sphere = {0, 1.3f, 0}, .radius = 0, .found = true,
         .boxRotation = engine::AngleAxis(45, engine::kRight)},
        {.what = "moved box: at its place", .sphere = {10, 5, -3}, .radius = 0.5f, .found = true,
         .boxPosition = {10, 5, -3}},
        {.what = "moved box: not at the origin", .sphere = {0, 0, 0}, .radius = 0.5f, .found = false,
         .boxPosition = {10, 5, -3}},
        {.what = "centre offset moves the box", .sphere = {0, 5, 0}, .radius = 0, .found = true, .center = {0, 5, 0}},
        {.what = "centre offset leaves the origin", .sphere = {0, 0, 0}, .radius = 0, .found = false,
         .center = {0, 5, 0}},
        {.what = "size along one axis", .sphere = {0, 0, 3.9f}, .radius = 0, .found = true, .size = {2, 2, 8}},
        {.what = "scaled parent stretches the box", .sphere = {12.9f, 0, 0}, .radius = 0, .found = true,
         .boxPosition = {1, 0, 0}, .parentPosition = {10, 0, 0}, .parentScale = {3, 1, 1}},
        {.what = "scaled parent: past the stretched face", .sphere = {16.1f, 0, 0}, .radius = 0, .found = false,
         .boxPosition = {1, 0, 0}, .parentPosition = {10, 0, 0}, .parentScale = {3, 1, 1}},
        {.what = "scaled parent: y not stretched", .sphere = {13, 1.2f, 0}, .radius = 0, .found = false,
         .boxPosition = {1, 0, 0}, .parentPosition = {10, 0, 0}, .parentScale = {3, 1, 1}},
        {.what = "rotated parent carries the child", .sphere = {10, 0, -3}, .radius = 0, .found = true,
         .boxPosition = {3, 0, 0}, .parentPosition = {10, 0, 0}, .parentRotation = turn90},
        {.what = "rotated parent: not where the unturned child would be", .sphere = {13, 0, 0}, .radius = 0,
         .found = false, .boxPosition = {3, 0, 0}, .parentPosition = {10, 0, 0}, .parentRotation = turn90},
        {.what = "rotated and scaled parent", .sphere = {10, 0, -7.9f}, .radius = 0, .found = true,
         .boxPosition = {2, 0, 0}, .parentPosition = {10, 0, 0}, .parentRotation = turn90, .parentScale = {3, 1, 1}},
        {.what = "negative scale mirrors the box", .sphere = {-3.5f, 0, 0}, .radius = 0, .found = true,
         .boxPosition = {2, 0, 0}, .parentScale = {-2, 1, 1}},
        {.what = "trigger is found", .sphere = {0, 0, 0}, .radius = 1, .found = true, .trigger = true},
        {.what = "disabled collider is not found", .sphere = {0, 0, 0}, .radius = 1, .found = false,
         .componentEnabled = false},
        {.what = "inactive object is not found", .sphere = {0, 0, 0}, .radius = 1, .found = false,
         .objectActive = false},
        {.what = "inactive parent hides the child", .sphere = {0, 0, 0}, .radius = 1, .found = false,
         .parentActive = false},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Each row builds its own parent and child, so the pose always passes through a two-level
        // chain, even where the parent keeps its defaults.
        GameObject& parent = GameObject::Create("parent");
        parent.transform().position(c.parentPosition);
        parent.transform().rotation(c.parentRotation);
        parent.transform().localScale(c.parentScale);
        GameObject& object = GameObject::Create("box", &parent.transform());
        object.transform().localPosition(c.boxPosition);
        object.transform().localRotation(c.boxRotation);
        auto& box = object.AddComponent<BoxCollider>(c.center, c.size);
        box.isTrigger = c.trigger;
        // The switches are thrown after the collider was added to an active object, so the rows
        // expecting no hit depend on it being taken out again or filtered.
        box.enabled(c.componentEnabled);
        object.SetActive(c.objectActive);
        parent.SetActive(c.parentActive);
        EXPECT_EQ(Finds(c.sphere, c.radius, &box), c.found) << c.what;
        // Destroying the parent takes the box with it, but only once Step runs. Without the step,
        // boxes of earlier rows would still be in the scene for the next one.
        engine::Destroy(parent);
        engine.Step();
    }
}

// One capsule serves all the rows, since only the sphere changes; the later checks then alter the
// same capsule and so depend on coming after the loop.
TEST_F(PhysicsOverlapTest, SphereAgainstCapsuleAndMeshCases) {
    struct Case {
        const char* what;
        Vec3 sphere;
        float radius;
        bool capsuleFound;
    };
    // Upright capsule at the origin: radius 0.5, height 3, so its segment runs y = -1 .. 1.
    const Case cases[] = {
        {"touching the side", {1.5f, 0, 0}, 1, true},
        {"apart from the side", {1.51f, 0, 0}, 1, false},
        {"over the top cap", {0, 2.39f, 0}, 0.9f, true},
        {"past the top cap", {0, 2.6f, 0}, 0.9f, false},
        {"beside the cap, inside its bounds", {0.45f, 1.45f, 0.45f}, 0, false},
        {"inside the body", {0.2f, -1.2f, 0}, 0, true},
    };
    GameObject& object = GameObject::Create("capsule");
    auto& capsule = object.AddComponent<engine::CapsuleCollider>();
    capsule.radius(0.5f);
    capsule.height(3);
    // Over the top cap the limit is 0.5 + 0.9 = 1.4 above the segment's end at y = 1, so 2.39 hits
    // and 2.6 misses. The point beside the cap is 0.45 away on each axis, about 0.78 in all,
    // outside the radius though inside the bounding box.
    for (const Case& c : cases)
        EXPECT_EQ(Finds(c.sphere, c.radius, &capsule), c.capsuleFound) << c.what;

    // Changes the shape without moving the object, after queries have already used the old one.
    // The capsule now reaches 1.5 along x and only 0.5 along y, so the two points at 1.4 swap
    // answers.
    capsule.direction(engine::CapsuleCollider::Axis::X);
    EXPECT_TRUE(Finds({1.4f, 0, 0}, 0, &capsule)) << "turned to lie along x";
    EXPECT_FALSE(Finds({0, 1.4f, 0}, 0, &capsule)) << "no longer along y";

    GameObject& prop = GameObject::Create("prop");
    prop.transform().position({20, 0, 0});
    prop.transform().localScale({2, 2, 2});
    auto& mesh = prop.AddComponent<engine::MeshCollider>();
    // Half of 1, scaled by 2, reaches 1 from the centre at x = 20, so 20.9 is just inside.
    EXPECT_TRUE(Finds({20.9f, 0, 0}, 0, &mesh)) << "unit cube before the bounds are set, scaled by 2";
    // Set after a query has seen the unit cube, so the new bounds must replace the old. With the
    // position and scale undone, the points tested below are (0, 1.95, 1.95) and (0, -0.05, 0) in
    // the mesh's own space.
    mesh.SetMeshBounds({0, 1, 0}, {1, 2, 4});
    EXPECT_TRUE(Finds({20, 3.9f, 3.9f}, 0, &mesh)) << "mesh box, scaled";
    EXPECT_FALSE(Finds({20, -0.1f, 0}, 0, &mesh)) << "below the mesh box";
}

// Runs one box through a chain of changes, each building on the last, so the expected places add
// up and the steps cannot be reordered without working them out again.
TEST_F(PhysicsOverlapTest, MovedBoxIsFoundAtItsNewPlaceOnly) {
    GameObject& holder = GameObject::Create("holder");
    GameObject& object = GameObject::Create("box", &holder.transform());
    auto& box = object.AddComponent<BoxCollider>();
    // Queried before the first move so that the broadphase has seen the box at the origin; the
    // misses that follow then show that its old place was given up.
    ASSERT_TRUE(Finds({0, 0, 0}, 0.1f, &box));

    object.transform().position({40, 0, 0});
    EXPECT_FALSE(Finds({0, 0, 0}, 0.1f, &box)) << "old place, moved by its own transform";
    EXPECT_TRUE(Finds({40, 0, 0}, 0.1f, &box)) << "new place";

    // Moved twice between queries, then by its parent, then by a re-parent.
    object.transform().position({-30, 0, 0});
    // No query comes between the two moves, so the box must turn up at the last place and not at
    // the one it passed through.
    object.transform().position({-60, 0, 7});
    EXPECT_TRUE(Finds({-60, 0, 7}, 0.1f, &box));
    EXPECT_FALSE(Finds({-30, 0, 0}, 0.1f, &box));
    // The box's own transform is not touched; its world z becomes 100 + 7 through the parent
    // alone.
    holder.transform().position({0, 0, 100});
    EXPECT_TRUE(Finds({-60, 0, 107}, 0.1f, &box)) << "moved with its parent";
    EXPECT_FALSE(Finds({-60, 0, 7}, 0.1f, &box));
    GameObject& other = GameObject::Create("other");
    other.transform().position({500, 0, 0});
    // With false the local position (-60, 0, 7) stays and the world position changes: x becomes
    // 500 - 60 = 440, and z falls back to 7 as the old parent's 100 no longer counts.
    object.transform().SetParent(&other.transform(), false);
    EXPECT_TRUE(Finds({440, 0, 7}, 0.1f, &box)) << "re-parented, local pose kept";

    box.center({0, 0, 50});
    EXPECT_TRUE(Finds({440, 0, 57}, 0.1f, &box)) << "centre changed";
    // The centre is at z = 7 + 50 = 57 and half the new size is 15, so the box ends at 72 and 71.5
    // is just inside.
    box.size({1, 1, 30});
    EXPECT_TRUE(Finds({440, 0, 71.5f}, 0.1f, &box)) << "size changed";
    // The scale shrinks the offset too: the centre moves to z = 57 * 0.1 = 5.7 and the box spans
    // only 4.2 to 7.2.
    other.transform().localScale({1, 1, 0.1f});
    EXPECT_FALSE(Finds({440, 0, 71.5f}, 0.1f, &box)) << "shrunk by its parent's scale";
}

TEST_F(PhysicsOverlapTest, DisabledDestroyedAndDeactivatedCollidersLeaveAndReturn) {
    GameObject& object = GameObject::Create("box");
    auto& box = object.AddComponent<BoxCollider>();
    box.enabled(false);
    EXPECT_FALSE(Finds({0, 0, 0}, 1, &box));
    object.transform().position({5, 0, 0});  // moved while out of the world
    box.enabled(true);
    EXPECT_TRUE(Finds({5, 0, 0}, 0.1f, &box)) << "back, at the place it moved to meanwhile";

    object.SetActive(false);
    EXPECT_FALSE(Finds({5, 0, 0}, 0.1f, &box));
    // Moved while inactive, so the box must come back at x = 9 and not at the place it was last
    // found.
    object.transform().position({9, 0, 0});
    object.SetActive(true);
    EXPECT_TRUE(Finds({9, 0, 0}, 0.1f, &box));

    // Turns false once the object is gone, which shows that the step really carried out the
    // destroy before the query is checked.
    const engine::Ref<GameObject> ref(&object);
    engine::Destroy(object);
    EXPECT_TRUE(Finds({9, 0, 0}, 0.1f, &box)) << "destroy is deferred to the end of the phase";
    engine.Step();
    ASSERT_FALSE(ref);
    // Checks for an empty result without using the box, whose reference dangles after the step.
    EXPECT_TRUE(Physics::OverlapSphere({9, 0, 0}, 5).empty()) << "destroyed box gone";

    // Destroying only the component, and a component destroyed with its parent.
    GameObject& parent = GameObject::Create("parent");
    GameObject& child = GameObject::Create("child", &parent.transform());
    child.AddComponent<BoxCollider>();
    auto& own = parent.AddComponent<BoxCollider>();
    // Removes the component alone: its object and the child under it stay, so a sphere over both
    // boxes must still find exactly one.
    engine::Destroy(own);
    engine.Step();
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1).size(), 1u) << "the child's box remains";
    engine::Destroy(parent);
    engine.Step();
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 1).empty());
}

// Compares whole vectors, so order and duplicates count as well as membership.
TEST_F(PhysicsOverlapTest, EachColliderOnceInCreationOrderWhateverItsSize) {
    // A ground and walls spanning the map, boxes crossing many grid cells, small props.
    std::vector<Collider*> expected;
    const Vec3 sizes[] = {{2000, 1, 2000}, {0.5f, 0.5f, 0.5f}, {60, 1, 60}, {1, 1, 1}, {9, 9, 9}, {1500, 10, 1}};
    for (int i = 0; i < 6; ++i) {
        GameObject& object = GameObject::Create("box " + std::to_string(i));
        // Places the boxes at x = 2, 1.6 and so on down to 0, against creation order, all within
        // reach of the radius 3 query. An order taken from position would come out reversed.
        object.transform().position({(5 - i) * 0.4f, 0, 0});  // creation order is not x order
        expected.push_back(&object.AddComponent<BoxCollider>(Vec3(0), sizes[i]));
    }
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 3), expected);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 3), expected) << "same again";

    // A collider that leaves and comes back keeps its place in the order.
    expected[1]->enabled(false);
    // Switching off and on again without a query between must not give the collider a new, later
    // place.
    expected[1]->enabled(true);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 3), expected);
    // A query wider than the wrapped grid.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 5000), expected);
}

// Checks the order on far more hits than the test above, first with every box in reach and then
// with a part of them.
TEST_F(PhysicsOverlapTest, ManyHitsComeInCreationOrderToo) {
    // Enough hits that the sort changes method; positions scattered against creation order.
    std::vector<Collider*> created;
    for (int i = 0; i < 300; ++i) {
        GameObject& object = GameObject::Create("prop");
        // The remainders give x from -20 to 20 and z from -21 to 21. As 41 and 43 share no factor,
        // a pair would repeat only after 41 * 43 = 1763 boxes, so all 300 stand at different
        // places.
        object.transform().position(
            {static_cast<float>((i * 37) % 41 - 20), 0, static_cast<float>((i * 53) % 43 - 21)});
        created.push_back(&object.AddComponent<BoxCollider>());
    }
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 100), created);
    const Vec3 centre{3, 0, -2};
    // Filled by walking the boxes in creation order, so it already has the order the query must
    // return and needs no sort.
    std::vector<Collider*> near;
    for (Collider* collider : created)
        if (collider->worldShape().TouchesSphere(centre, 12))
            near.push_back(collider);
    // Makes sure the smaller query still has many hits; moving the centre or cutting the radius
    // could otherwise leave a short list that tests little.
    ASSERT_GT(near.size(), 60u);
    EXPECT_EQ(Physics::OverlapSphere(centre, 12), near);
}

// Both boxes sit at the origin, so the mask alone decides which of them a query returns.
TEST_F(PhysicsOverlapTest, LayerMaskFiltersAndBadInputIsRefused) {
    GameObject& near = GameObject::Create("near");
    near.layer = 3;
    auto& onThree = near.AddComponent<BoxCollider>();
    GameObject& other = GameObject::Create("other");
    auto& onZero = other.AddComponent<BoxCollider>();
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1, engine::LayerMask::Of({3})), std::vector<Collider*>{&onThree});
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1, engine::LayerMask::Everything().Without(3)),
              std::vector<Collider*>{&onZero});
    near.layer = 4;  // the layer is read at query time
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 1, engine::LayerMask::Of({3})).empty());

    // Captures the errors of the two refused queries: a negative radius and a NaN centre each
    // return nothing and log one error. Boxes still lie at the origin, so the empty result for the
    // negative radius is not due to an empty scene.
    engine::LogCapture log;
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, -1).empty());
    EXPECT_TRUE(Physics::OverlapSphere({NAN, 0, 0}, 1).empty());
    EXPECT_EQ(log.CountErrors(), 2);
}

// Queries a freshly loaded scene in which the test has created no collider, so the broadphase must
// cope with having nothing to search.
TEST_F(PhysicsOverlapTest, NoColliderYetFindsNothing) {
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 10).empty());
}

}  // namespace

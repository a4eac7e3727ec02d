// The broadphase must never change an answer: over random scenes that move, grow, switch off
// and destroy colliders between queries, OverlapSphere equals a scan of every collider in the
// scene, tested with shapes computed afresh from the transforms.
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

namespace {

using engine::Collider;
using engine::GameObject;
using engine::Vec3;

// Gives the reference answer without the broadphase: it walks every collider the scene lists,
// leaves out the inactive and disabled ones, and tests the rest one by one on their world shapes.
std::vector<Collider*> ScanEverything(Vec3 centre, float radius) {
    std::vector<Collider*> hits;
    for (Collider* collider : engine::FindObjectsOfType<Collider>())
        if (collider->isActiveAndEnabled() && collider->worldShape().TouchesSphere(centre, radius))
            hits.push_back(collider);
    // Sorted by address because only the set of hits matters here; the test sorts the query's hits
    // the same way before comparing the two.
    std::sort(hits.begin(), hits.end());
    return hits;
}

// Builds and changes the scene from a single random generator, so with the same build a seed
// replays the same objects and disturbances, and the seed in a failure message is enough to repeat
// it. It holds plain pointers to objects the engine owns, so after a destroy takes effect
// NoteAlive and then ForgetDestroyed must run before objects is used again.
class RandomScene {
public:
    explicit RandomScene(unsigned seed) : rng(seed) {}

    float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(rng); }
    // Draws from 0 to n - 1, so n must be at least 1; callers check that objects is not empty or
    // rely on it.
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    // Height stays within -3 to 8 whatever the spread, so a wide scene is flat and its objects
    // scatter over x and z.
    Vec3 Point(float spread) { return {Uniform(-spread, spread), Uniform(-3, 8), Uniform(-spread, spread)}; }
    engine::Quat Turn() { return engine::Euler({Uniform(-180, 180), Uniform(-180, 180), Uniform(-180, 180)}); }

    void AddObject(float spread) {
        GameObject* parent = nullptr;
        // About one object in four hangs under an earlier one, which may itself be a child, so
        // parent chains of several levels arise. A child's offset is at most 5 in x and z, in its
        // parent's space.
        if (!objects.empty() && Below(4) == 0)
            parent = objects[static_cast<size_t>(Below(static_cast<int>(objects.size())))];
        GameObject& object = GameObject::Create("random", parent ? &parent->transform() : nullptr);
        object.transform().localPosition(Point(parent ? 5 : spread));
        object.transform().localRotation(Turn());
        if (Below(3) == 0)
            object.transform().localScale({Uniform(0.3f, 3), Uniform(0.3f, 3), Uniform(0.3f, 3)});
        // Of ten draws one gives a map-sized box, two a capsule, one a mesh box and six an
        // ordinary box, about half of those triggers.
        switch (Below(10)) {
            case 0:  // map-sized: ground or boundary wall
                object.AddComponent<engine::BoxCollider>(Vec3(0), Vec3(Uniform(100, 900), 1, Uniform(1, 900)));
                break;
            case 1:
            case 2: {
                auto& capsule = object.AddComponent<engine::CapsuleCollider>();
                capsule.radius(Uniform(0.1f, 2));
                // The height can come out below twice the radius, say 1 with radius 2, which
                // leaves no straight part between the caps.
                capsule.height(Uniform(0, 6));
                capsule.direction(static_cast<engine::CapsuleCollider::Axis>(Below(3)));
                break;
            }
            case 3:
                // Adding 4 shifts the second point's x and z from -4..4 to 0..8 and its y from
                // -3..8 to 1..12, so no component is negative.
                object.AddComponent<engine::MeshCollider>().SetMeshBounds(Point(1), Point(4) + Vec3(4, 4, 4));
                break;
            default:
                object
                    .AddComponent<engine::BoxCollider>(Point(1),
                                                       Vec3(Uniform(0.1f, 12), Uniform(0.1f, 6), Uniform(0.1f, 12)))
                    .isTrigger = Below(2) == 0;
        }
        objects.push_back(&object);
    }

    // Changes one random object in one way. AddObject gives each object exactly one collider, so
    // the collider looked up here exists as long as the object does.
    void Disturb(float spread) {
        GameObject& object = *objects[static_cast<size_t>(Below(static_cast<int>(objects.size())))];
        Collider* collider = object.GetComponent<Collider>();
        switch (Below(8)) {
            case 0:
                object.transform().position(Point(spread * 3));  // far jumps cross the wrapped grid
                break;
            case 1:
                object.transform().rotation(Turn());
                break;
            case 2:
                object.transform().localScale({Uniform(0.2f, 4), Uniform(0.2f, 4), Uniform(0.2f, 4)});
                break;
            case 3:
                collider->enabled(!collider->enabled());
                break;
            case 4:
                object.SetActive(!object.activeSelf());
                break;
            case 5:
                // For a capsule or mesh the cast gives null and this disturbance does nothing.
                if (auto* box = dynamic_cast<engine::BoxCollider*>(collider))
                    box->size(Vec3(Uniform(0.1f, 80), Uniform(0.1f, 5), Uniform(0.1f, 20)));
                break;
            default:
                object.transform().Translate({Uniform(-2, 2), Uniform(-1, 1), Uniform(-2, 2)});
        }
    }

    // The same object, or a child of one already destroyed, may be drawn again. The pointers
    // remain usable through the loop because the destroy is deferred until the engine steps.
    void DestroySome() {
        for (int i = 0; i < 3 && !objects.empty(); ++i) {
            const size_t index = static_cast<size_t>(Below(static_cast<int>(objects.size())));
            engine::Destroy(*objects[index]);
        }
    }

    // Children go down with their parent without being picked themselves, so the list is checked
    // against the noted set. Only addresses are compared; the pointers of destroyed objects are
    // not followed.
    void ForgetDestroyed() {
        std::erase_if(objects, [this](GameObject* object) { return !alive.count(object); });
    }
    void NoteAlive() {
        alive.clear();
        engine::SceneManager::Get().ForEachObject([this](GameObject& object) {
            alive.insert(&object);
            return true;
        });
    }

    std::vector<GameObject*> objects;

private:
    std::mt19937 rng;
    std::set<GameObject*> alive;
};

TEST(PhysicsOverlapRandom, EqualsAScanOfEveryColliderOverChangingScenes) {
    struct Case {
        unsigned seed;
        float spread;  // half width of the scene
        int objects;
    };
    const Case cases[] = {{1, 20, 150}, {2, 200, 600}, {3, 2000, 300}, {4, 6, 80}};
    for (const Case& c : cases) {
        testing_support::EngineFixture engine;
        engine.Load("Random", [](engine::Scene&) {});
        RandomScene scene(c.seed);
        for (int i = 0; i < c.objects; ++i)
            scene.AddObject(c.spread);
        int compared = 0;
        int nonEmpty = 0;
        for (int round = 0; round < 25; ++round) {
            for (int q = 0; q < 20; ++q) {
                const Vec3 centre = scene.Point(c.spread * 1.2f);
                // Queries 0, 5, 10 and 15 use a bare point, 7 and 14 reach up to twice the spread,
                // and the rest up to a fifth of it.
                const float radius = q % 5 == 0 ? 0.f : scene.Uniform(0.1f, c.spread * (q % 7 == 0 ? 2.f : 0.2f));
                std::vector<Collider*> hits = engine::Physics::OverlapSphere(centre, radius);
                const std::set<Collider*> unique(hits.begin(), hits.end());
                ASSERT_EQ(unique.size(), hits.size()) << "a collider reported twice, seed " << c.seed;
                std::sort(hits.begin(), hits.end());
                ASSERT_EQ(hits, ScanEverything(centre, radius))
                    << "seed " << c.seed << " round " << round << " query " << q;
                ++compared;
                nonEmpty += !hits.empty();
            }
            for (int d = 0; d < 30; ++d)
                scene.Disturb(c.spread);
            // The order matters: Step carries out the destroys, NoteAlive records what is left,
            // ForgetDestroyed drops the dangling pointers, and only then are objects added, since
            // a newcomer absent from the noted set would be dropped too.
            if (round % 5 == 4) {
                scene.DestroySome();
                engine.Step();
                scene.NoteAlive();
                scene.ForgetDestroyed();
                for (int a = 0; a < 5; ++a)
                    scene.AddObject(c.spread);
            }
        }
        // Each scene makes 25 * 20 = 500 queries, so more than 125 must hit something; otherwise
        // the test could pass by comparing empty lists.
        EXPECT_GT(nonEmpty, compared / 4) << "the scene should make most queries hit something, seed " << c.seed;
    }
}

}  // namespace

// The marked point's sphere shows only in the debug overlay, never in an ordinary run.
#include "control/SelectedGO.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

// Looks at direct children only, not at the object's own renderer or at deeper descendants. Each
// comparison with nullptr adds 0 or 1 to the count.
int SpheresUnder(const engine::GameObject& object) {
    int count = 0;
    for (int i = 0; i < object.transform().childCount(); ++i)
        count += object.transform().GetChild(i)->gameObject().GetComponent<engine::MeshRenderer>() != nullptr;
    return count;
}

TEST(SelectedGO, DrawsItsSphereOnlyInTheDebugOverlay) {
    for (const bool overlay : {false, true}) {
        // The flag is static and is set before the scene is loaded, so it already holds when the
        // component is added and first runs.
        SelectedGO::debugOverlay = overlay;
        testing_support::EngineFixture engine;
        engine::GameObject* point = nullptr;
        SelectedGO* mark = nullptr;
        engine.Load("Spawn", [&](engine::Scene&) {
            point = &engine::GameObject::Create("SpawnPoint");
            point->transform().position({3, 1, 4});
            mark = &point->AddComponent<SelectedGO>();
            mark->radius = 2;
        });
        engine.Step();
        EXPECT_EQ(mark->IsDrawn(), overlay);
        EXPECT_EQ(SpheresUnder(*point), overlay ? 1 : 0);
        if (overlay) {
            const engine::Transform& sphere = *point->transform().GetChild(0);
            // The sphere's transform lies one radius below the point, 1 - 2 = -1, because its mesh
            // is placed by its lowest point rather than its centre.
            EXPECT_NEAR(sphere.position().y, -1, 1e-5) << "centred on the point, not resting on it";
            EXPECT_NEAR(sphere.lossyScale().x, 4, 1e-5) << "a sphere of diameter 1 scaled to the radius";
        }
    }
    // A static flag outlives this test, so it is put back to off for tests that run later in the
    // same process.
    SelectedGO::debugOverlay = false;
}

}  // namespace

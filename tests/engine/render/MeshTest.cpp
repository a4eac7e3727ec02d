// The engine's primitive meshes face outwards; a renderer's world bounds follow its transform.
// (Every mesh's pivot, bounds and size are checked with the game's props, tests/scenes.)
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMeshes.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

using engine::MeshKind;
using engine::ProceduralMeshes;
using engine::Vec3;

TEST(ProceduralMeshes, ConvexPrimitivesFaceOutwards) {
    // The GL backend culls back faces: an inward face would leave a hole in the mesh.
    for (MeshKind kind : {MeshKind::Box, MeshKind::Cylinder, MeshKind::Cone, MeshKind::Sphere}) {
        const auto mesh = ProceduralMeshes::Get(kind);
        const Vec3 centre = mesh->bounds().Center();
        for (size_t i = 0; i < mesh->indices.size(); i += 3) {
            const Vec3 a = mesh->vertices[mesh->indices[i]].position;
            const Vec3 b = mesh->vertices[mesh->indices[i + 1]].position;
            const Vec3 c = mesh->vertices[mesh->indices[i + 2]].position;
            const Vec3 winding = glm::cross(b - a, c - a);
            const Vec3 outwards = (a + b + c) / 3.f - centre;
            ASSERT_GT(glm::dot(winding, outwards), 0) << ProceduralMeshes::Name(kind) << " triangle " << i / 3;
            ASSERT_GT(glm::dot(mesh->vertices[mesh->indices[i]].normal, outwards), 0);
        }
    }
}

TEST(MeshRenderer, WorldBoundsFollowTheTransform) {
    testing_support::EngineFixture engine;
    engine::MeshRenderer* renderer = nullptr;
    engine.Load("Street", [&](engine::Scene&) {
        auto& car = engine::GameObject::Create("Car");
        renderer = &car.AddComponent<engine::MeshRenderer>(MeshKind::Box);
    });
    auto& t = renderer->transform();
    t.position({10, 0, 5});
    t.localScale({2, 3, 4});
    t.rotation(engine::AngleAxis(90, engine::kUp));  // x and z swap their extents
    const engine::Aabb world = renderer->worldBounds();
    EXPECT_NEAR(world.min.y, 0, 1e-4f);
    EXPECT_NEAR(world.max.y, 3, 1e-4f);
    EXPECT_NEAR(world.Size().x, 4, 1e-4f);
    EXPECT_NEAR(world.Size().z, 2, 1e-4f);
    EXPECT_NEAR(world.Center().x, 10, 1e-4f);
    EXPECT_NEAR(world.Center().z, 5, 1e-4f);
}

}  // namespace

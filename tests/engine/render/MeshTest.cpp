// The engine's primitive meshes face outwards; a renderer's world bounds follow its transform.
// (Every mesh's pivot, bounds and size are checked with the game's props, tests/scenes.)
#include "engine/core/GameObject.h"
#include "engine/render/MeshBuilder.h"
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

TEST(MeshBuilder, TrianglesShareOnlyCornersThatAreTheSameInEveryAttribute) {
    // Two boxes of different colours, one on the other: the corners where they touch sit at the
    // same places but differ in colour, and the faces of one box meet at edges with other
    // normals. Only the two triangles of one face may share corners.
    const engine::PartColor red{{1, 0, 0}, 1}, blue{{0, 0, 1}, 0};
    engine::MeshBuilder builder;
    builder.Box({0, 0, 0}, {1, 1, 1}, red).Box({0, 1, 0}, {1, 1, 1}, blue);
    const auto mesh = builder.Build("Stack");
    ASSERT_EQ(mesh->TriangleCount(), 24);
    EXPECT_EQ(mesh->vertices.size(), 2u * 6 * 4);
    for (size_t i = 0; i < mesh->indices.size(); i += 3) {
        const engine::MeshVertex& a = mesh->vertices[mesh->indices[i]];
        const engine::MeshVertex& b = mesh->vertices[mesh->indices[i + 1]];
        const engine::MeshVertex& c = mesh->vertices[mesh->indices[i + 2]];
        const Vec3 facing = glm::normalize(glm::cross(b.position - a.position, c.position - a.position));
        const bool lower = i / 3 < 12;  // the builder keeps the order of the parts
        for (const engine::MeshVertex* corner : {&a, &b, &c}) {
            ASSERT_LT(glm::distance(corner->normal, facing), 1e-5f) << "triangle " << i / 3;
            ASSERT_EQ(corner->color, lower ? engine::Vec4(1, 0, 0, 1) : engine::Vec4(0, 0, 1, 0))
                << "triangle " << i / 3;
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

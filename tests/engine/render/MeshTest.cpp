// Built-in meshes: pivot at the base centre, y up, bounds that enclose every vertex, faces
// turned outwards; a renderer's world bounds follow its transform.
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMeshes.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

using engine::MeshKind;
using engine::ProceduralMeshes;
using engine::Vec3;

TEST(ProceduralMeshes, EveryMeshStandsOnItsPivotWithTightBounds) {
    for (int i = 0; i < engine::kMeshKindCount; ++i) {
        const auto kind = static_cast<MeshKind>(i);
        const auto mesh = ProceduralMeshes::Get(kind);
        const std::string name(ProceduralMeshes::Name(kind));
        ASSERT_TRUE(mesh) << name;
        EXPECT_EQ(mesh->name, name);
        ASSERT_GT(mesh->TriangleCount(), 0) << name;
        const engine::Bounds& bounds = mesh->bounds();
        EXPECT_NEAR(bounds.min.y, 0, 1e-4f) << name << " rests on y = 0";
        EXPECT_GT(bounds.size().x, 0.05f) << name;
        EXPECT_GT(bounds.size().z, 0.05f) << name;
        if (kind != MeshKind::Plane) {
            EXPECT_GT(bounds.size().y, 0.05f) << name;
        }
        // The pivot lies inside the footprint; symmetric props are centred on it.
        EXPECT_TRUE(bounds.min.x <= 0 && bounds.max.x >= 0 && bounds.min.z <= 0 && bounds.max.z >= 0) << name;
        if (kind != MeshKind::LampPost) {  // its arm reaches out over the street
            EXPECT_NEAR(bounds.center().x, 0, 0.05f * bounds.size().x) << name;
            EXPECT_NEAR(bounds.center().z, 0, 0.05f * bounds.size().z) << name;
        }
        for (const auto& vertex : mesh->vertices)
            ASSERT_TRUE(bounds.Contains(vertex.position)) << name;
        for (std::uint32_t index : mesh->indices)
            ASSERT_LT(index, mesh->vertices.size()) << name;
    }
}

TEST(ProceduralMeshes, SizesAreThoseOfRealStreetThings) {
    struct Case {
        MeshKind kind;
        Vec3 min, max;  // plausible size range in metres
    };
    const Case cases[] = {
        {MeshKind::Box, Vec3(1), Vec3(1)},
        {MeshKind::Car, {1.6f, 1.2f, 3.5f}, {2.2f, 1.8f, 4.8f}},
        {MeshKind::Bus, {2.3f, 2.6f, 9}, {3, 3.6f, 12}},
        {MeshKind::Person, {0.4f, 1.6f, 0.15f}, {0.8f, 1.9f, 0.5f}},
        {MeshKind::TrafficCone, {0.3f, 0.6f, 0.3f}, {0.5f, 0.9f, 0.5f}},
        {MeshKind::Tower, {7, 25, 7}, {10, 40, 10}},
    };
    for (const Case& c : cases) {
        const Vec3 size = ProceduralMeshes::Get(c.kind)->bounds().size();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(size[axis], c.min[axis] - 1e-4f) << ProceduralMeshes::Name(c.kind) << " axis " << axis;
            EXPECT_LE(size[axis], c.max[axis] + 1e-4f) << ProceduralMeshes::Name(c.kind) << " axis " << axis;
        }
    }
}

TEST(ProceduralMeshes, ConvexPrimitivesFaceOutwards) {
    // The GL backend culls back faces: an inward face would leave a hole in the mesh.
    for (MeshKind kind : {MeshKind::Box, MeshKind::Cylinder, MeshKind::Cone, MeshKind::Sphere}) {
        const auto mesh = ProceduralMeshes::Get(kind);
        const Vec3 centre = mesh->bounds().center();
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
    const engine::Bounds world = renderer->worldBounds();
    EXPECT_NEAR(world.min.y, 0, 1e-4f);
    EXPECT_NEAR(world.max.y, 3, 1e-4f);
    EXPECT_NEAR(world.size().x, 4, 1e-4f);
    EXPECT_NEAR(world.size().z, 2, 1e-4f);
    EXPECT_NEAR(world.center().x, 10, 1e-4f);
    EXPECT_NEAR(world.center().z, 5, 1e-4f);
}

}  // namespace

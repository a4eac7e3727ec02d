// Every mesh the game draws, its props and the engine's primitives alike: pivot at the base
// centre, y up, bounds that enclose every vertex, sizes of real street things.
#include "scenes/PropMeshes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Vec3;
using scenes::PropMesh;
using scenes::PropMeshes;

TEST(PropMeshes, EveryMeshStandsOnItsPivotWithTightBounds) {
    for (int i = 0; i < scenes::kPropMeshCount; ++i) {
        const auto kind = static_cast<PropMesh>(i);
        const auto mesh = PropMeshes::Get(kind);
        const std::string name(PropMeshes::Name(kind));
        ASSERT_TRUE(mesh) << name;
        EXPECT_EQ(mesh->name, name);
        ASSERT_GT(mesh->TriangleCount(), 0) << name;
        const engine::Aabb& bounds = mesh->bounds();
        EXPECT_NEAR(bounds.min.y, 0, 1e-4f) << name << " rests on y = 0";
        EXPECT_GT(bounds.Size().x, 0.05f) << name;
        EXPECT_GT(bounds.Size().z, 0.05f) << name;
        if (kind != PropMesh::Plane) {
            EXPECT_GT(bounds.Size().y, 0.05f) << name;
        }
        // The pivot lies inside the footprint; symmetric props are centred on it.
        EXPECT_TRUE(bounds.min.x <= 0 && bounds.max.x >= 0 && bounds.min.z <= 0 && bounds.max.z >= 0) << name;
        if (kind != PropMesh::LampPost) {  // its arm reaches out over the street
            EXPECT_NEAR(bounds.Center().x, 0, 0.05f * bounds.Size().x) << name;
            EXPECT_NEAR(bounds.Center().z, 0, 0.05f * bounds.Size().z) << name;
        }
        for (const auto& vertex : mesh->vertices)
            ASSERT_TRUE(bounds.Contains(vertex.position)) << name;
        for (std::uint32_t index : mesh->indices)
            ASSERT_LT(index, mesh->vertices.size()) << name;
    }
}

TEST(PropMeshes, SizesAreThoseOfRealStreetThings) {
    struct Case {
        PropMesh kind;
        Vec3 min, max;  // plausible size range in metres
    };
    const Case cases[] = {
        {PropMesh::Box, Vec3(1), Vec3(1)},
        {PropMesh::Car, {1.6f, 1.2f, 3.5f}, {2.2f, 1.8f, 4.8f}},
        {PropMesh::Bus, {2.3f, 2.6f, 9}, {3, 3.6f, 12}},
        {PropMesh::Person, {0.4f, 1.6f, 0.15f}, {0.8f, 1.9f, 0.5f}},
        {PropMesh::TrafficCone, {0.3f, 0.6f, 0.3f}, {0.5f, 0.9f, 0.5f}},
        {PropMesh::Tower, {7, 25, 7}, {10, 40, 10}},
    };
    for (const Case& c : cases) {
        const Vec3 size = PropMeshes::Get(c.kind)->bounds().Size();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(size[axis], c.min[axis] - 1e-4f) << PropMeshes::Name(c.kind) << " axis " << axis;
            EXPECT_LE(size[axis], c.max[axis] + 1e-4f) << PropMeshes::Name(c.kind) << " axis " << axis;
        }
    }
}

}  // namespace

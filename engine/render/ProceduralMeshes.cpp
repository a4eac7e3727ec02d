// Recipes of the built-in meshes. Parts that should take the object's colour (car bodies,
// walls, leaves) have tint 1; wheels, glass, trunks and lamps keep their own colour.
#include "engine/render/ProceduralMeshes.h"

#include "engine/render/MeshBuilder.h"

#include <array>

namespace engine {
namespace {

constexpr PartColor kWhite{{1, 1, 1}, 1};
constexpr PartColor kTyre{{0.09f, 0.09f, 0.1f}, 0};
constexpr PartColor kGlass{{0.2f, 0.28f, 0.36f}, 0};
constexpr PartColor kWindow{{0.55f, 0.72f, 0.85f}, 0};
constexpr PartColor kMetal{{0.3f, 0.32f, 0.35f}, 0};
constexpr PartColor kLamp{{1.0f, 0.92f, 0.6f}, 0};
constexpr PartColor kRearLight{{0.8f, 0.1f, 0.1f}, 0};
constexpr PartColor kWood{{0.45f, 0.3f, 0.18f}, 0};

// A wheel: a cylinder on its side, its centre at `centre`, facing out along x.
void Wheel(MeshBuilder& b, Vec3 centre, float radius, float width, float side) {
    const Quat turn = AngleAxis(side > 0 ? -90.f : 90.f, kForward);
    b.Cylinder(centre - Vec3(side * width * 0.5f, 0, 0), radius, width, 10, kTyre, turn);
}

std::shared_ptr<Mesh> Tree() {
    MeshBuilder b;
    b.Cylinder({0, 0, 0}, 0.16f, 1.3f, 6, kWood);
    b.Cone({0, 1.0f, 0}, 1.15f, 0, 1.7f, 7, {{0.32f, 0.62f, 0.26f}, 1});
    b.Cone({0, 1.9f, 0}, 0.85f, 0, 1.4f, 7, {{0.36f, 0.68f, 0.28f}, 1});
    return b.Build("Tree");
}

std::shared_ptr<Mesh> Car() {
    MeshBuilder b;
    b.Box({0, 0.28f, 0}, {1.8f, 0.62f, 4.0f}, kWhite);
    b.Box({0, 0.9f, -0.25f}, {1.62f, 0.42f, 2.0f}, kGlass);
    b.Box({0, 1.32f, -0.25f}, {1.58f, 0.1f, 1.9f}, kWhite);
    b.Box({0.62f, 0.62f, 2.0f}, {0.34f, 0.16f, 0.04f}, kLamp);
    b.Box({-0.62f, 0.62f, 2.0f}, {0.34f, 0.16f, 0.04f}, kLamp);
    b.Box({0.62f, 0.62f, -2.04f}, {0.34f, 0.16f, 0.04f}, kRearLight);
    b.Box({-0.62f, 0.62f, -2.04f}, {0.34f, 0.16f, 0.04f}, kRearLight);
    for (float z : {1.3f, -1.3f})
        for (float side : {1.f, -1.f})
            Wheel(b, {side * 0.85f, 0.33f, z}, 0.33f, 0.26f, side);
    return b.Build("Car");
}

std::shared_ptr<Mesh> House() {
    MeshBuilder b;
    b.Box({0, 0, 0}, {6, 3.4f, 6}, {{0.95f, 0.88f, 0.74f}, 1});
    // A four-sided roof whose corners sit over the walls' corners.
    b.Cone({0, 3.4f, 0}, 4.45f, 0, 2.3f, 4, {{0.62f, 0.22f, 0.18f}, 0}, AngleAxis(45, kUp));
    b.Box({0, 0, 3.0f}, {1.0f, 2.1f, 0.08f}, kWood);
    for (float x : {-1.9f, 1.9f}) {
        b.Box({x, 1.4f, 3.0f}, {1.0f, 1.0f, 0.08f}, kWindow);
        b.Box({x, 1.4f, -3.0f}, {1.0f, 1.0f, 0.08f}, kWindow);
        b.Box({3.0f, 1.4f, x}, {0.08f, 1.0f, 1.0f}, kWindow);
        b.Box({-3.0f, 1.4f, x}, {0.08f, 1.0f, 1.0f}, kWindow);
    }
    return b.Build("House");
}

std::shared_ptr<Mesh> Tower() {
    MeshBuilder b;
    const float height = 28;
    b.Box({0, 0, 0}, {8, height, 8}, {{0.78f, 0.8f, 0.84f}, 1});
    // Window bands on every floor, slightly proud of the walls.
    for (float y = 2.2f; y < height - 1.5f; y += 3.2f)
        b.Box({0, y, 0}, {8.1f, 1.3f, 8.1f}, kGlass);
    b.Box({0, height, 0}, {8.4f, 0.5f, 8.4f}, kMetal);
    b.Box({1.5f, height + 0.5f, -1}, {2.4f, 1.6f, 2.4f}, kMetal);
    return b.Build("Tower");
}

std::shared_ptr<Mesh> Bench() {
    MeshBuilder b;
    const PartColor slats{{0.62f, 0.42f, 0.24f}, 1};
    b.Box({0, 0.42f, 0.02f}, {1.6f, 0.07f, 0.46f}, slats);
    b.Box({0, 0.58f, -0.2f}, {1.6f, 0.34f, 0.06f}, slats, AngleAxis(-12, kRight));
    for (float x : {-0.7f, 0.7f}) {
        b.Box({x, 0, 0.17f}, {0.07f, 0.42f, 0.07f}, kMetal);
        b.Box({x, 0, -0.17f}, {0.07f, 0.58f, 0.07f}, kMetal);
    }
    return b.Build("Bench");
}

std::shared_ptr<Mesh> LampPost() {
    MeshBuilder b;
    b.Cylinder({0, 0, 0}, 0.14f, 0.3f, 8, kMetal);
    b.Cylinder({0, 0.3f, 0}, 0.07f, 3.9f, 8, kMetal);
    b.Box({0.35f, 4.1f, 0}, {0.8f, 0.08f, 0.1f}, kMetal);
    b.Box({0.7f, 3.95f, 0}, {0.36f, 0.16f, 0.24f}, kLamp);
    return b.Build("LampPost");
}

std::shared_ptr<Mesh> Bus() {
    MeshBuilder b;
    b.Box({0, 0.35f, 0}, {2.5f, 2.7f, 10.0f}, {{0.95f, 0.78f, 0.2f}, 1});
    b.Box({0, 1.6f, -0.2f}, {2.54f, 0.9f, 9.0f}, kGlass);
    b.Box({0, 1.3f, 5.0f}, {2.2f, 1.1f, 0.06f}, kGlass);
    b.Box({0, 1.3f, -5.0f}, {2.2f, 0.8f, 0.06f}, kGlass);
    for (float z : {3.4f, -3.4f})
        for (float side : {1.f, -1.f})
            Wheel(b, {side * 1.1f, 0.5f, z}, 0.5f, 0.34f, side);
    return b.Build("Bus");
}

std::shared_ptr<Mesh> Person() {
    MeshBuilder b;
    const PartColor trousers{{0.18f, 0.22f, 0.36f}, 0};
    const PartColor skin{{0.92f, 0.74f, 0.6f}, 0};
    const PartColor shirt{{0.85f, 0.85f, 0.85f}, 1};
    b.Box({-0.1f, 0, 0}, {0.16f, 0.85f, 0.2f}, trousers);
    b.Box({0.1f, 0, 0}, {0.16f, 0.85f, 0.2f}, trousers);
    b.Box({0, 0.85f, 0}, {0.44f, 0.6f, 0.24f}, shirt);
    b.Box({-0.28f, 0.88f, 0}, {0.11f, 0.56f, 0.13f}, shirt);
    b.Box({0.28f, 0.88f, 0}, {0.11f, 0.56f, 0.13f}, shirt);
    b.Sphere({0, 1.6f, 0}, 0.14f, 4, 6, skin);
    return b.Build("Person");
}

std::shared_ptr<Mesh> Hydrant() {
    MeshBuilder b;
    const PartColor red{{0.85f, 0.14f, 0.1f}, 1};
    b.Cylinder({0, 0, 0}, 0.19f, 0.08f, 8, red);
    b.Cylinder({0, 0.08f, 0}, 0.14f, 0.52f, 8, red);
    b.Cone({0, 0.6f, 0}, 0.16f, 0.05f, 0.14f, 8, red);
    b.Cylinder({0.1f, 0.4f, 0}, 0.05f, 0.12f, 6, red, AngleAxis(-90, kForward));
    b.Cylinder({-0.1f, 0.4f, 0}, 0.05f, 0.12f, 6, red, AngleAxis(90, kForward));
    return b.Build("Hydrant");
}

std::shared_ptr<Mesh> TrafficCone() {
    MeshBuilder b;
    const PartColor orange{{1.0f, 0.45f, 0.08f}, 1};
    b.Box({0, 0, 0}, {0.42f, 0.04f, 0.42f}, orange);
    b.Cone({0, 0.04f, 0}, 0.16f, 0.11f, 0.22f, 10, orange);
    b.Cone({0, 0.26f, 0}, 0.11f, 0.08f, 0.12f, 10, {{0.95f, 0.95f, 0.95f}, 0});
    b.Cone({0, 0.38f, 0}, 0.08f, 0.0f, 0.34f, 10, orange);
    return b.Build("TrafficCone");
}

std::shared_ptr<Mesh> Bin() {
    MeshBuilder b;
    b.Cone({0, 0, 0}, 0.26f, 0.3f, 0.86f, 10, {{0.2f, 0.45f, 0.25f}, 1});
    b.Cylinder({0, 0.86f, 0}, 0.32f, 0.06f, 10, kMetal);
    return b.Build("Bin");
}

}  // namespace

std::shared_ptr<Mesh> ProceduralMeshes::Make(MeshKind kind) {
    MeshBuilder b;
    switch (kind) {
        case MeshKind::Box:
            return b.Box({0, 0, 0}, Vec3(1), kWhite).Build("Box");
        case MeshKind::Cylinder:
            return b.Cylinder({0, 0, 0}, 0.5f, 1, 12, kWhite).Build("Cylinder");
        case MeshKind::Cone:
            return b.Cone({0, 0, 0}, 0.5f, 0, 1, 12, kWhite).Build("Cone");
        case MeshKind::Sphere:
            return b.Sphere({0, 0.5f, 0}, 0.5f, 6, 10, kWhite).Build("Sphere");
        case MeshKind::Plane:
            return b.Plane({0, 0, 0}, Vec2(1), kWhite).Build("Plane");
        case MeshKind::Tree:
            return Tree();
        case MeshKind::Car:
            return Car();
        case MeshKind::House:
            return House();
        case MeshKind::Tower:
            return Tower();
        case MeshKind::Bench:
            return Bench();
        case MeshKind::LampPost:
            return LampPost();
        case MeshKind::Bus:
            return Bus();
        case MeshKind::Person:
            return Person();
        case MeshKind::Hydrant:
            return Hydrant();
        case MeshKind::TrafficCone:
            return TrafficCone();
        case MeshKind::Bin:
            return Bin();
    }
    return b.Box({0, 0, 0}, Vec3(1), kWhite).Build("Box");
}

std::shared_ptr<const Mesh> ProceduralMeshes::Get(MeshKind kind) {
    static std::array<std::shared_ptr<const Mesh>, kMeshKindCount> cache;
    auto& slot = cache[static_cast<int>(kind)];
    if (!slot)
        slot = Make(kind);
    return slot;
}

std::string_view ProceduralMeshes::Name(MeshKind kind) {
    static constexpr std::string_view names[kMeshKindCount] = {
        "Box",   "Cylinder", "Cone",     "Sphere", "Plane",  "Tree",    "Car",         "House",
        "Tower", "Bench",    "LampPost", "Bus",    "Person", "Hydrant", "TrafficCone", "Bin"};
    return names[static_cast<int>(kind)];
}

}  // namespace engine

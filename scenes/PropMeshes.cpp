// Recipes of the game's props. Parts that should take the object's colour (car bodies, walls,
// leaves) have tint 1; wheels, glass, trunks and lamps keep their own colour.
#include "scenes/PropMeshes.h"

#include "engine/render/MeshBuilder.h"
#include "engine/render/ProceduralMeshes.h"

#include <array>
#include <cmath>

namespace scenes {
namespace {

using engine::AngleAxis;
using engine::kForward;
using engine::kRight;
using engine::kUp;
using engine::Mesh;
using engine::MeshBuilder;
using engine::PartColor;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;

// Assembles prop meshes from simple solids and shares the results. Get answers a request: the
// first kinds go to the engine's own meshes, the others are taken from a cache that Make fills on
// first use by running the matching recipe. Recipes place boxes, cylinders and cones by the centre
// of their base, with y 0 as the ground, and turn a part about that point. Parts overlap or stand
// slightly proud of each other, because faces in the same plane would flicker.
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
    // A cylinder grows along up from its base; this turn points it to +x on the right side and to
    // -x on the left, away from the body.
    const Quat turn = AngleAxis(side > 0 ? -90.f : 90.f, kForward);
    // The base is moved inwards by half the width so that the wheel ends up centred. On the car's
    // right side, 0.85 with width 0.26 gives 0.72 to 0.98, so the wheel stands 0.08 out from the
    // body's side at 0.9.
    b.Cylinder(centre - Vec3(side * width * 0.5f, 0, 0), radius, width, 10, kTyre, turn);
}

std::shared_ptr<Mesh> Tree() {
    MeshBuilder b;
    b.Cylinder({0, 0, 0}, 0.16f, 1.3f, 6, kWood);
    // The lower cone starts at 1.0, below the trunk's top at 1.3, and the upper one at 1.9, below
    // the lower tip at 2.7, so no gap shows between the parts.
    b.Cone({0, 1.0f, 0}, 1.15f, 0, 1.7f, 7, {{0.32f, 0.62f, 0.26f}, 1});
    b.Cone({0, 1.9f, 0}, 0.85f, 0, 1.4f, 7, {{0.36f, 0.68f, 0.28f}, 1});
    return b.Build("Tree");
}

std::shared_ptr<Mesh> Car() {
    MeshBuilder b;
    // The heights stack: the body ends at 0.28 + 0.62 = 0.9, where the glass starts, and the glass
    // ends at 1.32, where the roof starts. Changing one height means moving the parts above it.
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
    // The walls reach 3 from the middle. The roof below has radius 4.45 and is turned by 45
    // degrees, which puts its corners at 4.45 × 0.707 = 3.15 on both axes, an overhang of 0.15.
    b.Box({0, 0, 0}, {6, 3.4f, 6}, {{0.95f, 0.88f, 0.74f}, 1});
    // A four-sided roof whose corners sit over the walls' corners.
    b.Cone({0, 3.4f, 0}, 4.45f, 0, 2.3f, 4, {{0.62f, 0.22f, 0.18f}, 0}, AngleAxis(45, kUp));
    // Centred on the wall's plane, so half of its 0.08 thickness is sunk and 0.04 shows.
    b.Box({0, 0, 3.0f}, {1.0f, 2.1f, 0.08f}, kWood);
    for (float x : {-1.9f, 1.9f}) {
        b.Box({x, 1.4f, 3.0f}, {1.0f, 1.0f, 0.08f}, kWindow);
        b.Box({x, 1.4f, -3.0f}, {1.0f, 1.0f, 0.08f}, kWindow);
        // For the side walls the loop's value is used along z, which gives all four sides the same
        // window spacing.
        b.Box({3.0f, 1.4f, x}, {0.08f, 1.0f, 1.0f}, kWindow);
        b.Box({-3.0f, 1.4f, x}, {0.08f, 1.0f, 1.0f}, kWindow);
    }
    return b.Build("House");
}

std::shared_ptr<Mesh> Tower() {
    MeshBuilder b;
    // The bands below start at 2.2 and repeat every 3.2 while under 26.5, which gives eight of
    // them, the last from 24.6 to 25.9, clear of the roof slab at 28.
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
    // The backrest turns about its lower edge, and the negative angle about right leans its top
    // towards -z, away from the sitter.
    b.Box({0, 0.58f, -0.2f}, {1.6f, 0.34f, 0.06f}, slats, AngleAxis(-12, kRight));
    for (float x : {-0.7f, 0.7f}) {
        b.Box({x, 0, 0.17f}, {0.07f, 0.42f, 0.07f}, kMetal);
        // The rear legs are longer, reaching the foot of the backrest at 0.58, while the front
        // ones stop under the seat at 0.42.
        b.Box({x, 0, -0.17f}, {0.07f, 0.58f, 0.07f}, kMetal);
    }
    return b.Build("Bench");
}

std::shared_ptr<Mesh> LampPost() {
    MeshBuilder b;
    b.Cylinder({0, 0, 0}, 0.14f, 0.3f, 8, kMetal);
    b.Cylinder({0, 0.3f, 0}, 0.07f, 3.9f, 8, kMetal);
    // The arm runs from x -0.05, inside the pole, to 0.75, so that it holds the lamp centred at
    // 0.7. The lamp's top at 4.11 reaches just into the arm's underside at 4.1.
    b.Box({0.35f, 4.1f, 0}, {0.8f, 0.08f, 0.1f}, kMetal);
    b.Box({0.7f, 3.95f, 0}, {0.36f, 0.16f, 0.24f}, kLamp);
    return b.Build("LampPost");
}

std::shared_ptr<Mesh> Bus() {
    MeshBuilder b;
    b.Box({0, 0.35f, 0}, {2.5f, 2.7f, 10.0f}, {{0.95f, 0.78f, 0.2f}, 1});
    // One box makes the windows of both sides: it is 0.02 wider than the body on each side, while
    // its ends at z 4.3 and -4.7 stay hidden inside. The next two boxes add the front and rear
    // panes.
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
    // Only the shirt and sleeves take the object's colour, so a worker and a passer-by can share
    // this mesh and keep the same skin and trousers.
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
    // The two outlets are cylinders laid on their sides, from 0.1 to 0.22 off the axis. With the
    // barrel's radius at 0.14, the inner end is hidden and 0.08 shows.
    b.Cylinder({0.1f, 0.4f, 0}, 0.05f, 0.12f, 6, red, AngleAxis(-90, kForward));
    b.Cylinder({-0.1f, 0.4f, 0}, 0.05f, 0.12f, 6, red, AngleAxis(90, kForward));
    return b.Build("Hydrant");
}

std::shared_ptr<Mesh> TrafficCone() {
    MeshBuilder b;
    const PartColor orange{{1.0f, 0.45f, 0.08f}, 1};
    b.Box({0, 0, 0}, {0.42f, 0.04f, 0.42f}, orange);
    // Three pieces form one smooth cone: each starts at the height and radius where the one below
    // ends, 0.16 to 0.11, 0.11 to 0.08 and 0.08 to 0. The middle one has tint 0 and stays white
    // whatever the object's colour.
    b.Cone({0, 0.04f, 0}, 0.16f, 0.11f, 0.22f, 10, orange);
    b.Cone({0, 0.26f, 0}, 0.11f, 0.08f, 0.12f, 10, {{0.95f, 0.95f, 0.95f}, 0});
    b.Cone({0, 0.38f, 0}, 0.08f, 0.0f, 0.34f, 10, orange);
    return b.Build("TrafficCone");
}

std::shared_ptr<Mesh> Bin() {
    MeshBuilder b;
    // Wider at the top, 0.3 against 0.26 at the foot, with the lid standing 0.02 over the rim.
    b.Cone({0, 0, 0}, 0.26f, 0.3f, 0.86f, 10, {{0.2f, 0.45f, 0.25f}, 1});
    b.Cylinder({0, 0.86f, 0}, 0.32f, 0.06f, 10, kMetal);
    return b.Build("Bin");
}

std::shared_ptr<Mesh> Crate() {
    MeshBuilder b;
    const PartColor planks{{0.72f, 0.55f, 0.34f}, 1};
    const PartColor frame{{0.5f, 0.36f, 0.2f}, 1};
    // The planks are 0.96 wide so that the frame, 1.0 across, stands 0.02 out on each side. The
    // whole crate is a unit cube, so the scale in the prop table is also its size: 0.9 for a
    // crate, 1.6 for a big one.
    b.Box({0, 0, 0}, {0.96f, 0.96f, 0.96f}, planks);
    // Corner posts and rims a little proud of the planks.
    for (float x : {-0.45f, 0.45f})
        for (float z : {-0.45f, 0.45f})
            b.Box({x, 0, z}, {0.1f, 1.0f, 0.1f}, frame);
    // The upper rim starts at 0.9 and is 0.1 thick, so it ends level with the posts at 1.0.
    for (float y : {0.f, 0.9f}) {
        b.Box({0, y, 0.45f}, {1.0f, 0.1f, 0.1f}, frame);
        b.Box({0, y, -0.45f}, {1.0f, 0.1f, 0.1f}, frame);
        b.Box({0.45f, y, 0}, {0.1f, 0.1f, 1.0f}, frame);
        b.Box({-0.45f, y, 0}, {0.1f, 0.1f, 1.0f}, frame);
    }
    return b.Build("Crate");
}

std::shared_ptr<Mesh> Barrel() {
    MeshBuilder b;
    const PartColor drum{{0.85f, 0.85f, 0.85f}, 1};
    // Drum and bands both take the object's colour; the lower grey keeps the bands darker than the
    // drum under each tint.
    const PartColor band{{0.6f, 0.6f, 0.6f}, 1};
    b.Cylinder({0, 0, 0}, 0.3f, 0.9f, 12, drum);
    for (float y : {0.02f, 0.3f, 0.58f, 0.86f})
        b.Cylinder({0, y, 0}, 0.315f, 0.04f, 12, band);
    return b.Build("Barrel");
}

std::shared_ptr<Mesh> Bollard() {
    MeshBuilder b;
    const PartColor iron{{0.85f, 0.85f, 0.85f}, 1};
    b.Cylinder({0, 0, 0}, 0.3f, 0.08f, 10, iron);
    b.Cylinder({0, 0.08f, 0}, 0.2f, 0.42f, 10, iron);
    // The head is wider than the neck, 0.29 against 0.2, and starts where the neck ends, at 0.08 +
    // 0.42 = 0.5.
    b.Cylinder({0, 0.5f, 0}, 0.29f, 0.12f, 10, iron);
    return b.Build("Bollard");
}

std::shared_ptr<Mesh> Buoy() {
    MeshBuilder b;
    const PartColor body{{1, 1, 1}, 1};
    const PartColor white{{0.95f, 0.95f, 0.95f}, 0};
    b.Cylinder({0, 0, 0}, 0.55f, 0.25f, 12, kMetal);
    // The three cones continue each other's radii, 0.6 to 0.45, 0.38 and 0.05, and meet at the
    // heights 0.75 and 0.87. The lamp starts at 1.6, a little below the tip at 1.62, so that it
    // does not float.
    b.Cone({0, 0.25f, 0}, 0.6f, 0.45f, 0.5f, 12, body);
    b.Cone({0, 0.75f, 0}, 0.45f, 0.38f, 0.12f, 12, white);
    b.Cone({0, 0.87f, 0}, 0.38f, 0.05f, 0.75f, 12, body);
    b.Cylinder({0, 1.6f, 0}, 0.07f, 0.18f, 6, kLamp);
    return b.Build("Buoy");
}

// The body reaches back to z -1.3 and the forks forward to 1.3, so the pivot lies in the middle of
// the length. The colliders are boxes taken from the mesh bounds, so a longer fork would lengthen
// them too.
std::shared_ptr<Mesh> Forklift() {
    MeshBuilder b;
    const PartColor paint{{1, 1, 1}, 1};
    // Body behind the mast, so that the forks and the counterweight balance about the pivot.
    b.Box({0, 0.3f, -0.35f}, {1.2f, 0.8f, 1.9f}, paint);
    b.Box({0, 1.1f, -1.05f}, {1.2f, 0.35f, 0.5f}, paint);  // counterweight
    b.Box({0, 1.1f, -0.35f}, {0.5f, 0.5f, 0.5f}, kMetal);  // seat
    for (float x : {-0.55f, 0.55f})
        for (float z : {-0.75f, 0.45f})
            b.Box({x, 1.1f, z}, {0.07f, 1.1f, 0.07f}, kMetal);  // guard posts
    b.Box({0, 2.2f, -0.15f}, {1.2f, 0.06f, 1.3f}, kMetal);      // overhead guard
    for (float x : {-0.4f, 0.4f})
        b.Box({x, 0.1f, 0.7f}, {0.1f, 2.4f, 0.1f}, kMetal);  // mast
    // The carriage joins the parts: the mast ends at z 0.75, this plate covers 0.75 to 0.81 and
    // the forks begin at 0.8.
    b.Box({0, 0.35f, 0.78f}, {0.9f, 0.35f, 0.06f}, kMetal);
    for (float x : {-0.28f, 0.28f})
        b.Box({x, 0.1f, 1.05f}, {0.12f, 0.05f, 0.5f}, kMetal);  // forks
    for (float z : {0.35f, -0.95f})
        for (float side : {1.f, -1.f})
            Wheel(b, {side * 0.62f, 0.3f, z}, 0.3f, 0.22f, side);
    return b.Build("Forklift");
}

std::shared_ptr<Mesh> Boat() {
    MeshBuilder b;
    const PartColor hull{{1, 1, 1}, 1};
    const PartColor deck{{0.9f, 0.88f, 0.82f}, 0};
    const PartColor cradle{{0.42f, 0.42f, 0.45f}, 0};
    // The boat is modelled standing ashore: two cradle blocks rest on y 0 and the hull only starts
    // at 0.75, with the keel between them.
    for (float z : {-2.0f, 1.2f})
        b.Box({0, 0, z}, {1.6f, 0.55f, 0.5f}, cradle);
    b.Box({0, 0.3f, -0.6f}, {0.8f, 0.5f, 5.2f}, kWood);  // keel
    b.Box({0, 0.75f, -0.6f}, {2.4f, 1.1f, 6.0f}, hull);
    // A pointed bow: a square prism turned 45 degrees, its far corner the stem.
    const float half = 1.2f;
    // The side is 2 × 1.2 × 0.7071 = 1.7, so after the turn the corners lie 1.2 from the centre.
    // The side corners thus meet the hull's edges at x 1.2 and -1.2, and the front one reaches z
    // 3.6, as far as the stern lies behind the pivot.
    b.Box({0, 0.75f, 2.4f}, {2 * half * 0.7071f, 1.1f, 2 * half * 0.7071f}, hull, AngleAxis(45, kUp));
    b.Box({0, 1.85f, -0.6f}, {2.5f, 0.12f, 6.1f}, deck);
    b.Box({0, 1.97f, -2.1f}, {1.7f, 1.4f, 1.9f}, {{0.95f, 0.95f, 0.95f}, 0});  // wheelhouse
    b.Box({0, 2.6f, -1.14f}, {1.5f, 0.5f, 0.04f}, kGlass);
    b.Cylinder({0, 1.97f, 0.6f}, 0.07f, 3.2f, 6, kMetal);  // mast
    b.Box({0, 4.2f, 0.6f}, {1.8f, 0.07f, 0.07f}, kMetal);
    return b.Build("Boat");
}

// One container on the builder at `base`, its doors towards -z.
void ContainerAt(MeshBuilder& b, Vec3 base, PartColor paint) {
    const Vec3 size{2.44f, 2.59f, 6.06f};
    // Narrower than the nominal size by 0.06, so that the ribs added below fill it up to the full
    // 2.44 and containers can be stacked by their outer size.
    b.Box(base + Vec3(0, 0, 0), {size.x - 0.06f, size.y, size.z - 0.06f}, paint);
    // A darker shade with the same tint, so the ribs follow the container's paint and the object's
    // colour.
    const PartColor rib{paint.rgb * 0.78f, paint.tint};
    // Corrugation ribs along both long sides and the roof rails.
    for (float z = -2.6f; z <= 2.61f; z += 0.65f) {
        // Centred 0.02 inside the nominal side, a rib spans 1.18 to 1.22 while the body ends at
        // 1.19, so 0.03 shows. There are nine along the length; the loop's limit of 2.61 leaves
        // room for rounding, so that the last one at 2.6 is not lost.
        b.Box(base + Vec3(size.x / 2 - 0.02f, 0.1f, z), {0.04f, size.y - 0.2f, 0.2f}, rib);
        b.Box(base + Vec3(-size.x / 2 + 0.02f, 0.1f, z), {0.04f, size.y - 0.2f, 0.2f}, rib);
    }
    // The door panel fills the end from z -3.03 to -2.99, just over the body's face at -3.0, and
    // the bars stand a further 0.02 out.
    b.Box(base + Vec3(0, 0.2f, -size.z / 2 + 0.02f), {size.x - 0.4f, size.y - 0.4f, 0.04f}, rib);
    for (float x : {-0.5f, 0.5f})
        b.Box(base + Vec3(x, 0.2f, -size.z / 2), {0.06f, size.y - 0.4f, 0.04f}, kMetal);  // door bars
}

std::shared_ptr<Mesh> Container() {
    MeshBuilder b;
    ContainerAt(b, {0, 0, 0}, kWhite);
    return b.Build("Container");
}

std::shared_ptr<Mesh> ContainerStack() {
    MeshBuilder b;
    const PartColor paints[] = {
        {{0.75f, 0.18f, 0.14f}, 1}, {{0.12f, 0.36f, 0.68f}, 1}, {{0.16f, 0.55f, 0.35f}, 1},
        {{0.92f, 0.55f, 0.12f}, 1}, {{0.55f, 0.58f, 0.62f}, 1}, {{0.1f, 0.55f, 0.6f}, 1},
    };
    int slot = 0;
    // Columns are 2.48 apart for a width of 2.44, and levels 2.6 for a height of 2.59, so
    // neighbours never share a face. Stepping by 5 through six paints gives 0, 5, 4 in the first
    // column and 3, 2, 1 in the second: each colour once. The step must share no factor with the
    // number of paints.
    for (float x : {-1.24f, 1.24f})
        for (int level = 0; level < 3; ++level)
            ContainerAt(b, {x, 2.6f * static_cast<float>(level), 0}, paints[(slot++ * 5) % 6]);
    return b.Build("ContainerStack");
}

std::shared_ptr<Mesh> Warehouse() {
    MeshBuilder b;
    const Vec3 size{24, 8, 14};
    const PartColor walls{{0.92f, 0.92f, 0.92f}, 1};
    const PartColor cladding{{0.8f, 0.8f, 0.8f}, 1};
    const PartColor door{{0.38f, 0.4f, 0.42f}, 0};
    b.Box({0, 0, 0}, size, walls);
    // Vertical cladding seams, roller doors and a skylight ridge.
    for (float x = -11; x <= 11.01f; x += 2) {
        b.Box({x, 0, size.z / 2}, {0.15f, size.y, 0.1f}, cladding);
        b.Box({x, 0, -size.z / 2}, {0.15f, size.y, 0.1f}, cladding);
    }
    for (float x : {-7.f, 0.f, 7.f}) {
        // Doors stand 0.1 out from the wall and the seams only 0.05, so a door hides the seams
        // behind it. The one at -7 covers x -9.1 to -4.9 and with it the seams at -9, -7 and -5.
        b.Box({x, 0, size.z / 2 + 0.05f}, {4.2f, 5.2f, 0.1f}, door);
        b.Box({x, 0, -size.z / 2 - 0.05f}, {4.2f, 5.2f, 0.1f}, door);
    }
    // The window band is on the +z side only and starts at 6.2, above the doors, which end at 5.2.
    b.Box({0, 6.2f, size.z / 2 + 0.05f}, {size.x - 1, 0.9f, 0.1f}, kWindow);
    b.Box({0, size.y, 0}, {size.x + 0.4f, 0.3f, size.z + 0.4f}, {{0.45f, 0.47f, 0.5f}, 0});
    b.Box({0, size.y + 0.3f, 0}, {size.x - 2, 0.8f, 2.4f}, kGlass);
    return b.Build("Warehouse");
}

std::shared_ptr<Mesh> Crane() {
    MeshBuilder b;
    const PartColor steel{{1, 1, 1}, 1};
    const PartColor house{{0.93f, 0.93f, 0.9f}, 0};
    // The heights of the beams, boom, cab and stays are counted from here, but the hoist rope and
    // spreader use fixed ones: the rope runs from the spreader's top at 9.6 to the trolley's floor
    // at 16.6. Change this and the rope has to be refitted.
    const float legTop = 16;
    for (float x : {-5.f, 5.f}) {
        for (float z : {-4.f, 4.f}) {
            b.Box({x, 0, z}, {0.9f, 0.6f, 1.4f}, kMetal);  // bogie on the rail
            b.Box({x, 0.6f, z}, {0.7f, legTop - 0.6f, 0.7f}, steel);
        }
        b.Box({x, legTop, 0}, {0.8f, 1.0f, 9.0f}, steel);  // sill beam
        b.Box({x, 4.5f, 0}, {0.4f, 0.5f, 8.0f}, steel);    // lower brace
    }
    for (float z : {-4.f, 4.f})
        b.Box({0, legTop, z}, {10.8f, 1.0f, 0.8f}, steel);
    // The boom reaches out over the ship and back over the quay, with the trolley and spreader.
    b.Box({0, legTop + 2, 0}, {3.0f, 1.2f, 24.0f}, steel);
    b.Box({0, legTop + 1, -4}, {4.0f, 3.2f, 5.0f}, house);               // machinery house
    // Stands on top of the boom, at 16 + 2 + 1.2 = 19.2, and ends at 25.2, where the stays meet.
    b.Box({0, legTop + 3.2f, 0}, {1.0f, 6.0f, 1.0f}, steel);             // apex post
    b.Box({0, legTop + 0.6f, 8}, {2.0f, 1.4f, 2.4f}, house);             // trolley and cab
    b.Box({0, 9.6f, 8}, {0.08f, 7.0f, 0.08f}, kMetal);                   // hoist rope
    b.Box({0, 9.2f, 8}, {2.4f, 0.4f, 6.0f}, {{0.95f, 0.75f, 0.1f}, 0});  // spreader
    // Stays from both ends of the boom up to the top of the apex post.
    const float rise = 6.0f;
    const float run = 10.5f;
    // The stay is the long side of a right triangle: the square root of 36 + 110.25 is about 12.1.
    const float length = std::sqrt(rise * rise + run * run);
    // Measured from up rather than from the ground, because a box grows upwards before it is
    // turned; hence run comes first. The result is about 60 degrees.
    const float angle = glm::degrees(std::atan2(run, rise));
    // Starts on the boom at z 10.5, and the negative angle tips it towards -z, so that its far end
    // meets the post's top at z 0. The line below mirrors it with both signs changed.
    b.Box({0, legTop + 3.2f, run}, {0.3f, length, 0.3f}, steel, AngleAxis(-angle, kRight));
    b.Box({0, legTop + 3.2f, -run}, {0.3f, length, 0.3f}, steel, AngleAxis(angle, kRight));
    return b.Build("Crane");
}

std::shared_ptr<Mesh> Lighthouse() {
    MeshBuilder b;
    const PartColor band{{1, 1, 1}, 1};
    const PartColor white{{0.96f, 0.96f, 0.94f}, 0};
    // This plinth is 1 high, which is where the added 1 in the heights of the tower and the
    // gallery comes from.
    b.Cylinder({0, 0, 0}, 3.0f, 1.0f, 12, {{0.55f, 0.55f, 0.55f}, 0});  // plinth
    // A tapering tower in four painted and four white rings.
    const float height = 16;
    const float bottom = 2.2f;
    const float top = 1.4f;
    for (int i = 0; i < 8; ++i) {
        const float y0 = height * static_cast<float>(i) / 8;
        // The radius falls by 0.1 per ring: ring 0 goes from 2.2 to 2.1 and ring 7 from 1.5 to
        // 1.4. Each ring's r1 equals the next one's r0, so the wall has no steps.
        const float r0 = bottom + (top - bottom) * static_cast<float>(i) / 8;
        const float r1 = bottom + (top - bottom) * static_cast<float>(i + 1) / 8;
        // Even rings take the object's colour and odd ones stay white. Each is 16 / 8 = 2 high.
        b.Cone({0, 1 + y0, 0}, r0, r1, height / 8, 12, i % 2 == 0 ? band : white);
    }
    b.Cylinder({0, 1 + height, 0}, 2.0f, 0.3f, 12, kMetal);    // gallery
    // Rests on the gallery, at 17.3, and ends at 19.1, where the cap starts; both follow the
    // tower's height.
    b.Cylinder({0, 1.3f + height, 0}, 1.0f, 1.8f, 10, kLamp);  // lantern room
    b.Cone({0, 3.1f + height, 0}, 1.2f, 0.1f, 1.2f, 10, band);
    return b.Build("Lighthouse");
}

}  // namespace

// Builds a new mesh at each call; Get is what keeps it. The switch has no default, so a compiler
// that warns about unhandled enumerators points out a kind added without a recipe.
std::shared_ptr<Mesh> PropMeshes::Make(PropMesh kind) {
    switch (kind) {
        case PropMesh::Box:
        case PropMesh::Cylinder:
        case PropMesh::Cone:
        case PropMesh::Sphere:
        case PropMesh::Plane:
            return nullptr;  // the engine's own, see Get
        case PropMesh::Tree:
            return Tree();
        case PropMesh::Car:
            return Car();
        case PropMesh::House:
            return House();
        case PropMesh::Tower:
            return Tower();
        case PropMesh::Bench:
            return Bench();
        case PropMesh::LampPost:
            return LampPost();
        case PropMesh::Bus:
            return Bus();
        case PropMesh::Person:
            return Person();
        case PropMesh::Hydrant:
            return Hydrant();
        case PropMesh::TrafficCone:
            return TrafficCone();
        case PropMesh::Bin:
            return Bin();
        case PropMesh::Crate:
            return Crate();
        case PropMesh::Barrel:
            return Barrel();
        case PropMesh::Bollard:
            return Bollard();
        case PropMesh::Buoy:
            return Buoy();
        case PropMesh::Forklift:
            return Forklift();
        case PropMesh::Boat:
            return Boat();
        case PropMesh::Container:
            return Container();
        case PropMesh::ContainerStack:
            return ContainerStack();
        case PropMesh::Warehouse:
            return Warehouse();
        case PropMesh::Crane:
            return Crane();
        case PropMesh::Lighthouse:
            return Lighthouse();
    }
    // Reached only by a value that is none of the listed kinds.
    return nullptr;
}

// Relies on PropMesh starting with the engine's kinds in the same order, since the value is cast
// across unchanged. Other meshes are built on the first request and then shared by every object of
// that kind, which is why they are handed out as const.
std::shared_ptr<const Mesh> PropMeshes::Get(PropMesh kind) {
    // The primitives come first, in the engine's order.
    if (static_cast<int>(kind) < engine::kMeshKindCount)
        return engine::ProceduralMeshes::Get(static_cast<engine::MeshKind>(kind));
    static std::array<std::shared_ptr<const Mesh>, kPropMeshCount> cache;
    // Indexed by the full enum value, so the slots of the engine's primitives simply stay empty.
    auto& slot = cache[static_cast<int>(kind)];
    if (!slot)
        slot = Make(kind);
    return slot;
}

// The names have to follow the enum's order, as the value is the index: 7 gives House. The array's
// size is fixed by kPropMeshCount, so one name too many does not compile, while a forgotten last
// one would read as empty.
std::string_view PropMeshes::Name(PropMesh kind) {
    static constexpr std::string_view names[kPropMeshCount] = {
        "Box",     "Cylinder", "Cone",     "Sphere", "Plane",     "Tree",           "Car",       "House", "Tower",
        "Bench",   "LampPost", "Bus",      "Person", "Hydrant",   "TrafficCone",    "Bin",       "Crate", "Barrel",
        "Bollard", "Buoy",     "Forklift", "Boat",   "Container", "ContainerStack", "Warehouse", "Crane", "Lighthouse"};
    return names[static_cast<int>(kind)];
}

}  // namespace scenes

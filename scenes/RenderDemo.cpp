// The render demo: ground and roads, houses and towers along them, trees, cars and street
// props, a tornado made of the three particle systems and a label above it.
#include "scenes/RenderDemo.h"
#include "scenes/PropMeshes.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextMesh.h"
#include "scenes/TornadoLook.h"

namespace scenes {
namespace {

using engine::GameObject;
using engine::Vec3;
using engine::Vec4;

// Creates one object with a renderer on it. The prop meshes have their pivot at the centre of the
// base, so `position` is the spot the prop stands on, and a larger `scale` grows it upwards from
// there instead of sinking it. The returned reference lets the caller go on to adjust the
// renderer, as Ground() does.
GameObject& Place(const char* name, PropMesh kind, Vec3 position, float yawDegrees = 0, Vec4 color = Vec4(1),
                  Vec3 scale = Vec3(1)) {
    GameObject& object = GameObject::Create(name);
    object.transform().position(position);
    object.transform().rotation(engine::AngleAxis(yawDegrees, engine::kUp));
    object.transform().localScale(scale);
    object.AddComponent<engine::MeshRenderer>(PropMeshes::Get(kind), color);
    return object;
}

// The flat planes overlap, so each kind lies at its own height: ground 0, roads 0.01, crossing
// 0.012, pavements 0.015. At equal heights they would flicker through one another. The order also
// decides which one shows on top.
void Ground() {
    Place("Ground", PropMesh::Plane, {0, 0, 0}, 0, {0.46f, 0.62f, 0.36f, 1}, {400, 1, 400})
        .GetComponent<engine::MeshRenderer>()
        ->castShadows = false;
    const Vec4 asphalt{0.3f, 0.31f, 0.34f, 1}, pavement{0.72f, 0.7f, 0.66f, 1};
    // Each road is 8 wide, so the one at 14 covers x from 10 to 18; with a length of 200 around z
    // = 40 it runs from -60 to 140.
    for (float x : {-14.f, 14.f}) {
        Place("Road", PropMesh::Plane, {x, 0.01f, 40}, 0, asphalt, {8, 1, 200})
            .GetComponent<engine::MeshRenderer>()
            ->castShadows = false;
        // An offset of 5 is half the road (4) plus half the pavement (1), so the strips meet the
        // road's edges: beside the road at 14 they cover 8 to 10 and 18 to 20.
        for (float side : {-5.f, 5.f})
            Place("Pavement", PropMesh::Plane, {x + side, 0.015f, 40}, 0, pavement, {2, 1, 200})
                .GetComponent<engine::MeshRenderer>()
                ->castShadows = false;
    }
    // A width of 36 reaches from -18 to 18, the outer edges of both roads. It covers the road
    // surface but stays under the pavement strips.
    Place("Crossing", PropMesh::Plane, {0, 0.012f, 30}, 0, asphalt, {36, 1, 8})
        .GetComponent<engine::MeshRenderer>()
        ->castShadows = false;
}

void Buildings() {
    const Vec4 walls[] = {{1, 0.95f, 0.85f, 1}, {0.95f, 0.8f, 0.7f, 1}, {0.85f, 0.9f, 1, 1}, {1, 1, 1, 1}};
    int i = 0;
    // Thirteen passes, z = 6 to 138. `i` counts them to pick colours and the kind of building.
    for (float z = 6; z < 140; z += 11, ++i) {
        // The door faces +z in the mesh, so a yaw of 90 turns it to +x, towards the street; the
        // right side uses -90.
        Place("House", PropMesh::House, {-25, 0, z}, 90, walls[i % 4]);
        // Passes 1, 4, 7 and 10 put a tower on the right instead of a house. The colour offsets of
        // 1 and 2 keep a building from matching the house across the street.
        if (i % 3 == 1)
            Place("Tower", PropMesh::Tower, {27, 0, z + 4}, 0, walls[(i + 1) % 4]);
        else
            Place("House", PropMesh::House, {25, 0, z}, -90, walls[(i + 2) % 4]);
    }
    Place("Tower", PropMesh::Tower, {-36, 0, 50}, 0, {0.9f, 0.92f, 1, 1});
    Place("Tower", PropMesh::Tower, {38, 0, 64}, 0, {1, 0.9f, 0.8f, 1}, {1, 1.4f, 1});
    Place("Tower", PropMesh::Tower, {0, 0, 120}, 0, {0.85f, 0.9f, 0.95f, 1}, {1.5f, 1.2f, 1.5f});
}

void StreetProps() {
    const Vec4 cars[] = {{0.85f, 0.15f, 0.12f, 1},
                         {0.15f, 0.35f, 0.85f, 1},
                         {0.95f, 0.95f, 0.95f, 1},
                         {0.2f, 0.7f, 0.3f, 1},
                         {0.95f, 0.75f, 0.1f, 1}};
    for (int i = 0; i < 10; ++i) {
        const float z = -4 + i * 9.5f;
        Place("Car", PropMesh::Car, {-16, 0, z}, 0, cars[i % 5]);
        // Even passes only, so the right road gets half as many cars; the yaw of 180 points their
        // noses towards -z, against the left road.
        if (i % 2 == 0)
            Place("Car", PropMesh::Car, {12, 0, z + 3}, 180, cars[(i + 2) % 5]);
    }
    const Vec4 shirts[] = {{0.9f, 0.3f, 0.3f, 1}, {0.3f, 0.5f, 0.9f, 1}, {0.95f, 0.85f, 0.3f, 1}};
    Place("Bus", PropMesh::Bus, {16, 0, 20}, 180);
    for (float z = -6; z < 120; z += 8) {
        // The yaw is derived from z, so neighbouring trees show different sides of the one mesh:
        // -78 degrees at z = -6, then 26 at z = 2.
        Place("Tree", PropMesh::Tree, {-20.5f, 0, z}, z * 13);
        Place("Tree", PropMesh::Tree, {20.5f, 0, z + 4}, z * 7);
        Place("LampPost", PropMesh::LampPost, {-8.5f, 0, z + 2}, 180);
        Place("LampPost", PropMesh::LampPost, {8.5f, 0, z + 6}, 0);
    }
    Place("Bench", PropMesh::Bench, {-19.5f, 0, 2}, 90);
    Place("Bench", PropMesh::Bench, {19.5f, 0, 10}, -90);
    Place("Bin", PropMesh::Bin, {-19.5f, 0, 4.5f});
    Place("Hydrant", PropMesh::Hydrant, {8.7f, 0, 3});
    Place("Hydrant", PropMesh::Hydrant, {-8.7f, 0, 14});
    for (int i = 0; i < 4; ++i)
        Place("TrafficCone", PropMesh::TrafficCone, {-3.f + i * 2, 0, 12});
    // `i % 2` alternates x between -19 and 19, the outer pavements of the two roads.
    for (int i = 0; i < 6; ++i)
        Place("Person", PropMesh::Person, {-19.f + (i % 2) * 38, 0, 6.f + i * 7}, i * 60.f, shirts[i % 3]);
    // Close to the camera, so that the props' shapes and their shadows can be seen.
    Place("Car", PropMesh::Car, {3.2f, 0, 1.5f}, 35, cars[1]);
    Place("Person", PropMesh::Person, {-2.2f, 0, 0.5f}, 160, shirts[0]);
    Place("Bench", PropMesh::Bench, {-4.2f, 0, 2.5f}, 20);
    Place("Bin", PropMesh::Bin, {-5.4f, 0, 1.5f});
    Place("Hydrant", PropMesh::Hydrant, {0.8f, 0, -1.f});
    Place("Tree", PropMesh::Tree, {6.5f, 0, 5}, 10);
    Place("Box", PropMesh::Box, {4, 0, 9}, 20, {0.7f, 0.5f, 0.3f, 1}, Vec3(1.2f));
    Place("Sphere", PropMesh::Sphere, {-5, 0, 16}, 0, {0.9f, 0.4f, 0.6f, 1}, Vec3(1.5f));
    Place("Cylinder", PropMesh::Cylinder, {6, 0, 17}, 0, {0.4f, 0.7f, 0.9f, 1}, {1, 1.6f, 1});
    Place("Cone", PropMesh::Cone, {-6, 0, 8}, 0, {0.95f, 0.55f, 0.2f, 1}, Vec3(1.2f));
}

void Tornado() {
    GameObject& tornado = GameObject::Create("Tornado");
    tornado.transform().position({0, 0, 8});
    tornado.transform().localScale(Vec3(1.5f));
    scenes::TornadoLook::Build(tornado, scenes::TornadoStripes::Dark);

    // The label is an object of its own and not a child of the tornado, so the tornado's scale of
    // 1.5 does not touch its height or size.
    GameObject& label = GameObject::Create("Name");
    label.transform().position({0, 11.5f, 8});
    label.AddComponent<engine::TextMesh>("Whirlwind", Vec4(1, 1, 1, 1), 1.1f);
}

void MainCamera() {
    GameObject& camera = GameObject::Create("Main Camera");
    camera.tag = "MainCamera";
    camera.transform().position({0, 7, -9});
    // Aims from the position set just above, so the two calls must keep this order.
    camera.transform().LookAt({0, 4.5f, 12});
    auto& lens = camera.AddComponent<engine::Camera>();
    lens.fieldOfView = 60;
    // Lies well past the fog's end at 130, so distant props fade out before the clip plane could
    // cut them.
    lens.farClipPlane = 250;
    lens.backgroundColor = {0.68f, 0.8f, 0.92f, 1};
}

}  // namespace

void BuildRenderDemo(engine::Scene&) {
    engine::RenderSettings& look = engine::RenderSystem::Get().settings;
    // The settings belong to the render system and not to the scene, so they go back to their
    // defaults first; values set earlier would otherwise carry over. The fog lines must follow
    // this one.
    look = engine::RenderSettings{};
    look.fogStart = 25;
    look.fogEnd = 130;
    Ground();
    Buildings();
    StreetProps();
    Tornado();
    MainCamera();
}

}  // namespace scenes

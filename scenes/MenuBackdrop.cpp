// The backdrop: the camera looks down a little at a tornado on a town square, buildings behind
// it at the sides so that the middle of the screen stays calm under the texts.
#include "scenes/MenuBackdrop.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "scenes/PropMeshes.h"
#include "scenes/TornadoFactory.h"

namespace scenes {
namespace {

using engine::GameObject;
using engine::Vec3;
using engine::Vec4;
using scenes::PropMesh;

// Sets up the view once from plain scene objects. BuildMenuBackdrop resets the shared render
// settings, sets the fog, places the props and the camera, and makes the tornado last. Camera and
// tornado both take their place from this point, so moving it moves the view too, while the square
// and its props stay where they are.
constexpr Vec3 kTornadoAt{0, 0, 0};

engine::MeshRenderer& Place(const char* name, PropMesh kind, Vec3 position, float yawDegrees, Vec4 colour = Vec4(1),
                            Vec3 scale = Vec3(1)) {
    GameObject& object = GameObject::Create(name);
    object.transform().position(position);
    object.transform().rotation(engine::AngleAxis(yawDegrees, engine::kUp));
    object.transform().localScale(scale);
    return object.AddComponent<engine::MeshRenderer>(PropMeshes::Get(kind), colour);
}

// Flat ground pieces cast no blob shadow of their own.
void Flat(const char* name, Vec3 position, Vec4 colour, Vec3 scale) {
    Place(name, PropMesh::Plane, position, 0, colour, scale).castShadows = false;
}

void Square() {
    Flat("Ground", {0, 0, 0}, {0.46f, 0.6f, 0.38f, 1}, {200, 1, 200});
    // The square lies 0.01 above the ground and the road 0.012, because planes at the same height
    // would flicker through each other.
    Flat("Square", {0, 0.01f, 0}, {0.72f, 0.7f, 0.66f, 1}, {12, 1, 12});
    Flat("Road", {0, 0.012f, 14}, {0.3f, 0.31f, 0.34f, 1}, {80, 1, 7});
    const Vec4 walls[] = {{1, 0.95f, 0.85f, 1}, {0.95f, 0.8f, 0.7f, 1}, {0.85f, 0.9f, 1, 1}};
    for (int i = 0; i < 4; ++i) {
        // Left houses stand at z 4, 14, 24 and 34, the right ones 5 further on, so the two rows
        // are staggered. The right row starts one colour later, so a pair never matches.
        const float z = 4 + 10.f * static_cast<float>(i);
        Place("House", PropMesh::House, {-15, 0, z}, 90, walls[i % 3]);
        Place("House", PropMesh::House, {15, 0, z + 5}, -90, walls[(i + 1) % 3]);
    }
    Place("Tower", PropMesh::Tower, {-22, 0, 70}, 0, {0.9f, 0.92f, 1, 1});
    Place("Tower", PropMesh::Tower, {26, 0, 80}, 0, {1, 0.9f, 0.8f, 1}, {1, 1.3f, 1});
    for (float x : {-7.f, 7.f}) {
        // The yaw comes from x, 77 degrees one way and the other, so that copies of one mesh look
        // different.
        Place("Tree", PropMesh::Tree, {x, 0, -2}, x * 11);
        Place("Tree", PropMesh::Tree, {x * 1.2f, 0, 6}, x * 5);
    }
    Place("Bench", PropMesh::Bench, {-4.5f, 0, -3}, 20, Vec4(1));
    Place("Car", PropMesh::Car, {6, 0, 13}, 90, {0.85f, 0.15f, 0.12f, 1});
    Place("Car", PropMesh::Car, {-9, 0, 15}, -90, {0.15f, 0.35f, 0.85f, 1});
}

void MainCamera() {
    GameObject& camera = GameObject::Create("Main Camera");
    camera.tag = "MainCamera";
    camera.transform().position(kTornadoAt + Vec3(0, 4, -14));
    // Aims 0.9 below the camera's height over a distance of 14, a downward tilt of about 3.7
    // degrees.
    camera.transform().LookAt(kTornadoAt + Vec3(0, 3.1f, 0));
    auto& lens = camera.AddComponent<engine::Camera>();
    lens.fieldOfView = 60;
    lens.farClipPlane = 200;
    // Equal to the fog colour set in BuildMenuBackdrop, so that distant ground fades into the sky
    // without an edge; change both together.
    lens.backgroundColor = {0.62f, 0.74f, 0.9f, 1};
}

}  // namespace

GameObject& BuildMenuBackdrop(Vec4 tornadoColour) {
    engine::RenderSettings& look = engine::RenderSystem::Get().settings;
    // The settings outlive a scene, so values left by an earlier one are cleared before the fog is
    // set.
    look = engine::RenderSettings{};
    look.fogColor = {0.62f, 0.74f, 0.9f};
    look.fogStart = 30;
    look.fogEnd = 110;
    Square();
    MainCamera();
    GameObject& tornado = CreateTornadoPreview("PreviewTornado", kTornadoAt, tornadoColour);
    tornado.transform().localScale(Vec3(1.2f));
    return tornado;
}

}  // namespace scenes

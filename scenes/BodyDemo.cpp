// The funnel demo: ground, a few markers to see the motion against, one tornado under the
// pointer and a camera on a turntable that the mouse buttons spin.
#include "scenes/BodyDemo.h"

#include "control/move_controller.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "scenes/TornadoLook.h"

namespace scenes {
namespace {

using engine::GameObject;
using engine::Vec3;
using engine::Vec4;

void Ground() {
    GameObject& ground = GameObject::Create("Ground");
    ground.transform().localScale({160, 1, 160});
    ground.AddComponent<engine::MeshRenderer>(engine::MeshKind::Plane, Vec4(0.42f, 0.45f, 0.48f, 1)).castShadows =
        false;
    // The corners of the square the pointer maps onto, so the sway shows against something still.
    for (const float x : {-12.5f, 12.5f})
        for (const float z : {-12.5f, 12.5f}) {
            GameObject& post = GameObject::Create("Corner");
            post.transform().position({x, 0, z});
            post.AddComponent<engine::MeshRenderer>(engine::MeshKind::Cone, Vec4(0.95f, 0.55f, 0.2f, 1));
        }
}

}  // namespace

void BuildBodyDemo(engine::Scene&) {
    engine::RenderSettings& look = engine::RenderSystem::Get().settings;
    look = engine::RenderSettings{};
    look.fogStart = 90;  // the camera stands high: no haze over the square
    look.fogEnd = 240;
    Ground();

    GameObject& tornado = GameObject::Create("Tornado");
    TornadoLook::Build(tornado, TornadoStripes::Dark, {0.2f, 0.45f, 1, 1});

    GameObject& turntable = GameObject::Create("Turntable");
    GameObject& camera = GameObject::Create("Main Camera", &turntable.transform());
    camera.tag = "MainCamera";
    // High enough that the whole square fits the narrow side of a portrait window.
    camera.transform().localPosition({0, 54, -27});
    camera.transform().LookAt({0, 0, 0});
    auto& lens = camera.AddComponent<engine::Camera>();
    lens.fieldOfView = 60;
    lens.backgroundColor = {0.68f, 0.8f, 0.92f, 1};
    turntable.AddComponent<move_controller>().bodyT = &tornado.transform();
}

}  // namespace scenes

// What stands between the camera and the player's tornado fades while it is in the way and comes
// back afterwards; what stands beside the line of sight, or on a layer that may not fade, stays.
#include "control/OccluderFade.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

constexpr int kPropLayer = 12;
constexpr int kGroundLayer = 8;

TEST(OccluderFade, FadesWhatIsInTheWayAndBringsItBack) {
    testing_support::EngineFixture engine(0.02f);
    engine::MeshRenderer* inTheWay = nullptr;
    engine::MeshRenderer* beside = nullptr;
    engine::MeshRenderer* ground = nullptr;
    OccluderFade* fade = nullptr;
    engine.Load("Fade", [&](engine::Scene&) {
        auto& tornado = engine::GameObject::Create("Player");
        auto prop = [](const char* name, engine::Vec3 at, int layer) {
            auto& object = engine::GameObject::Create(name);
            object.layer = layer;
            object.transform().position(at);
            object.AddComponent<engine::BoxCollider>().size({2, 4, 2});
            return &object.AddComponent<engine::MeshRenderer>(engine::MeshKind::Box, engine::Vec4(1));
        };
        inTheWay = prop("Container", {0, 6, -8}, kPropLayer);
        beside = prop("Kiosk", {12, 0, -8}, kPropLayer);
        ground = prop("Road", {0, 6, -9}, kGroundLayer);
        auto& camera = engine::GameObject::Create("Main Camera");
        camera.transform().position({0, 16, -20});
        fade = &camera.AddComponent<OccluderFade>();
        fade->target = &tornado.transform();
        fade->occluders = engine::LayerMask::Of({kPropLayer});
    });
    engine.Step(30);
    EXPECT_NEAR(inTheWay->color.a, fade->fadedAlpha, 0.02f);
    EXPECT_EQ(beside->color.a, 1) << "beside the line of sight";
    EXPECT_EQ(ground->color.a, 1) << "a layer that may not fade";

    inTheWay->transform().position({-20, 0, 0});  // out of the way
    engine.Step(30);
    EXPECT_EQ(inTheWay->color.a, 1) << "back to its own look";
    EXPECT_EQ(fade->FadedCount(), 0);
}

}  // namespace

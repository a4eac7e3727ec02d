// The haze keeps its distance from the player's tornado: a camera that backs away pushes the
// fog's start and end out by as much, and one that comes closer never pulls them in.
#include "control/CameraHaze.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

TEST(CameraHaze, MovesTheFogOutAsTheCameraBacksAway) {
    testing_support::EngineFixture engine(0.02f);
    engine::GameObject* camera = nullptr;
    engine.Load("Haze", [&](engine::Scene&) {
        auto& settings = engine::RenderSystem::Get().settings;
        settings.fogStart = 30;
        settings.fogEnd = 140;
        auto& tornado = engine::GameObject::Create("Player");
        camera = &engine::GameObject::Create("Main Camera");
        camera->transform().position({0, 20, -15});  // 25 units away
        camera->AddComponent<CameraHaze>().target = &tornado.transform();
    });
    engine.Step();
    const auto& settings = engine::RenderSystem::Get().settings;
    EXPECT_NEAR(settings.fogStart, 30, 1e-4);
    camera->transform().position({0, 40, -30});  // 50 units away: zoomed out at a high level
    engine.Step();
    EXPECT_NEAR(settings.fogStart, 55, 1e-3);
    EXPECT_NEAR(settings.fogEnd, 165, 1e-3);
    camera->transform().position({0, 4, -3});  // closer than at the start
    engine.Step();
    EXPECT_NEAR(settings.fogStart, 30, 1e-4);
    EXPECT_NEAR(settings.fogEnd, 140, 1e-4);
}

}  // namespace

// The follow camera: each frame it closes the share frame time × smooth (at most all) of the
// gap to the target's position plus the offset, and never turns.
#include "control/CameraController.h"
#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

using engine::GameObject;
using engine::Vec3;
using testing_support::EngineFixture;

TEST(CameraFollow, ClosesASmoothShareOfTheGapEachFrame) {
    struct Case {
        float smooth;
        float frameTime;
        int frames;
        Vec3 expected;  // camera from (0, 0, 0), target at (10, 0, 20), offset (0, 2, -5)
    };
    const Case cases[] = {
        {5, 0.02f, 1, {1, 0.2f, 1.5f}},       // a tenth of (10, 2, 15)
        {5, 0.02f, 2, {1.9f, 0.38f, 2.85f}},  // then a tenth of what is left
        {100, 0.02f, 1, {10, 2, 15}},         // 2 is cut to 1: there at once
        {0, 0.02f, 10, {0, 0, 0}},            // no smoothing rate: it never moves
        {5, 0.1f, 1, {5, 1, 7.5f}},
    };
    for (const Case& c : cases) {
        EngineFixture engine(c.frameTime);
        CameraController* follow = nullptr;
        GameObject* camera = nullptr;
        engine.Load("Follow", [&](engine::Scene&) {
            auto& target = GameObject::Create("Target");
            target.transform().position({10, 0, 20});
            camera = &GameObject::Create("Camera");
            camera->transform().rotation(engine::AngleAxis(30, engine::kRight));
            follow = &camera->AddComponent<CameraController>();
            follow->target = &target.transform();
            follow->smooth = c.smooth;
        });
        engine.Step(c.frames);
        const Vec3 at = camera->transform().position();
        EXPECT_NEAR(at.x, c.expected.x, 1e-4) << "smooth " << c.smooth << ", frames " << c.frames;
        EXPECT_NEAR(at.y, c.expected.y, 1e-4) << "smooth " << c.smooth << ", frames " << c.frames;
        EXPECT_NEAR(at.z, c.expected.z, 1e-4) << "smooth " << c.smooth << ", frames " << c.frames;
        const engine::Quat turned = engine::AngleAxis(30, engine::kRight);
        EXPECT_NEAR(glm::dot(camera->transform().rotation(), turned), 1, 1e-6) << "the camera never turns";
    }
}

TEST(CameraFollow, FollowsAMovingTargetAndStaysWithoutOne) {
    EngineFixture engine;
    GameObject* target = nullptr;
    CameraController* follow = nullptr;
    engine.Load("Follow", [&](engine::Scene&) {
        target = &GameObject::Create("Target");
        follow = &GameObject::Create("Camera").AddComponent<CameraController>();
        follow->target = &target->transform();
        follow->smooth = 1000;
    });
    engine.Step();
    EXPECT_EQ(follow->transform().position(), Vec3(0, 2, -5));
    target->transform().position({4, 0, 4});
    engine.Step();
    EXPECT_EQ(follow->transform().position(), Vec3(4, 2, -1));

    engine::Destroy(*target);
    engine.Step(3);
    EXPECT_EQ(follow->transform().position(), Vec3(4, 2, -1));
}

}  // namespace

// The demo driver: the pointer's place on the screen maps onto a 25 × 25 square around the world
// origin, and the mouse buttons spin the driver's object one way or the other.
#include "control/move_controller.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Vec2;
using engine::Vec3;

// Degrees about up, with 0 facing +z and 90 facing +x. atan2 keeps the result between -180 and
// 180, so a larger turn comes back wrapped.
float Heading(const engine::GameObject& object) {
    const Vec3 facing = object.transform().forward();
    return glm::degrees(std::atan2(facing.x, facing.z));
}

TEST(MoveController, MapsThePointerOntoTheSquareAndSpinsWithTheButtons) {
    testing_support::EngineFixture engine(0.02f);
    engine::GameObject* driven = nullptr;
    engine::GameObject* driver = nullptr;
    engine.Load("Demo", [&](engine::Scene&) {
        auto& camera = engine::GameObject::Create("Main Camera");
        // The tag goes with the Camera::main() lookup below, whose pixel size the cases are built
        // from.
        camera.tag = "MainCamera";
        camera.AddComponent<engine::Camera>();
        driven = &engine::GameObject::Create("Body");
        // Driver and driven are separate objects: the pointer places the body through bodyT, while
        // the buttons turn the driver itself.
        driver = &engine::GameObject::Create("Driver");
        driver->AddComponent<move_controller>().bodyT = &driven->transform();
    });
    const auto* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    const auto W = static_cast<float>(camera->pixelWidth());
    const auto H = static_cast<float>(camera->pixelHeight());
    struct Case {
        Vec2 pointer;
        Vec3 expected;
    };
    // Each coordinate is (pointer / size - 0.5) × 25, with the screen's vertical going to world z.
    // For W / 4 that is (0.25 - 0.5) × 25 = -6.25.
    const Case cases[] = {
        {{W / 2, H / 2}, {0, 0, 0}},    // the centre
        {{W, H}, {12.5f, 0, 12.5f}},    // the top-right corner
        {{0, 0}, {-12.5f, 0, -12.5f}},  // the bottom-left corner
        {{W / 4, H}, {-6.25f, 0, 12.5f}},
    };
    for (const Case& c : cases) {
        engine::Input::InjectMouseMove(c.pointer);
        engine.Step();
        const Vec3 at = driven->transform().position();
        // The pointer reads at the centre of the pixel it is on: half a pixel of slack.
        EXPECT_NEAR(at.x, c.expected.x, 0.5f / W * 25 + 1e-3f) << c.pointer.x << ", " << c.pointer.y;
        EXPECT_NEAR(at.y, c.expected.y, 1e-3);
        EXPECT_NEAR(at.z, c.expected.z, 0.5f / H * 25 + 1e-3f) << c.pointer.x << ", " << c.pointer.y;
    }
    EXPECT_NEAR(Heading(*driver), 0, 1e-3) << "no button, no spin";

    engine::Input::InjectMouseButton(0, true, {W / 2, H / 2});
    engine.Step();
    EXPECT_NEAR(Heading(*driver), 10, 1e-2) << "500 degrees a second, one 0.02 s frame";
    // The release and the next press are injected before the same step, so that frame has only the
    // middle button down and the heading must stay at 10.
    engine::Input::InjectMouseButton(0, false, {W / 2, H / 2});
    engine::Input::InjectMouseButton(2, true, {W / 2, H / 2});
    engine.Step();
    EXPECT_NEAR(Heading(*driver), 10, 1e-2) << "the middle button does nothing";
    engine::Input::InjectMouseButton(2, false, {W / 2, H / 2});
    engine::Input::InjectMouseButton(1, true, {W / 2, H / 2});
    // Two frames at 10 degrees each, from 10 through 0 to -10, so the result differs from a mere
    // return to the start.
    engine.Step();
    engine.Step();
    EXPECT_NEAR(Heading(*driver), -10, 1e-2) << "the secondary button turns back";
    engine::Input::InjectMouseButton(1, false, {W / 2, H / 2});
    engine::Input::InjectMouseButton(0, true, {W / 2, H / 2});
    // Thirty frames of 10 degrees add 300 to -10. The sum, 290, reads as -70 in Heading's range.
    engine.Step(30);
    EXPECT_NEAR(Heading(*driver), -70, 1e-2) << "past 90 degrees it keeps turning: -10 + 300";
    engine::Input::InjectMouseButton(0, false, {W / 2, H / 2});
}

}  // namespace

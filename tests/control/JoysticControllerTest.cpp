// The on-screen joystick under a finger: where the press puts the background, how a drag maps
// to the steering vector, what a release and a failed conversion leave, the per-axis fall-back
// to the named axes, and which joystick the steering reads.
#include "control/JoysticController.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using engine::Input;
using engine::RectTransform;
using engine::Vec2;
using engine::Vec3;
using testing_support::UiFixture;

// At 540×960 a canvas unit is half a pixel; the 320-unit background is 160 pixels wide, so
// every point the cases use lies on a pixel centre, where injected pointer events land exactly.
constexpr float kSize = 320;
const Vec2 kPress{200.5f, 300.5f};

// The joystick as the arena builds it: an area that takes the finger, with the background image
// inside, whose pivot the scene chooses.
JoysticController& BuildJoystick(RectTransform& canvas, Vec2 pivot, const std::string& name = "JoystickArea") {
    RectTransform& area = UiFixture::Element(name, canvas, {0.5f, 0.5f}, {0, 0});
    area.Stretch();
    area.gameObject().AddComponent<engine::Image>().color = {0, 0, 0, 0};
    engine::Image& background = UiFixture::AddImage("ImgBg", area, {0.5f, 0.2f}, {kSize, kSize});
    background.rectTransform().pivot = pivot;
    background.raycastTarget = false;
    auto& joystick = area.gameObject().AddComponent<JoysticController>();
    joystick.ImgBg = &background;
    return joystick;
}

Vec2 ScreenOf(const JoysticController& joystick, Vec2 local) {
    return engine::RectTransformUtility::LocalPointToScreenPoint(joystick.ImgBg->rectTransform(), local);
}

void ExpectVector(Vec3 actual, Vec3 expected, const std::string& label) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5) << label;
    EXPECT_EQ(actual.y, 0) << label;
    EXPECT_NEAR(actual.z, expected.z, 1e-5) << label;
}

class JoystickTest : public ::testing::TestWithParam<Vec2> {};

// For any pivot the press puts the mapping's zero point under the finger, and the drag maps the
// background's local point (lx, ly) to (2·lx/w + 1, 0, 2·ly/h − 1), cut to length 1.
TEST_P(JoystickTest, APressCentresTheStickUnderTheFingerAndDragsMapToTheBackground) {
    UiFixture ui;
    JoysticController* joystick = nullptr;
    ui.Load([&](RectTransform& canvas) { joystick = &BuildJoystick(canvas, GetParam()); });
    ASSERT_EQ(JoysticController::Instance.Get(), joystick);

    ui.Press(kPress);
    ExpectVector(joystick->InputVector(), {0, 0, 0}, "a press alone");
    const Vec2 zero = ScreenOf(*joystick, {-kSize / 2, kSize / 2});
    EXPECT_NEAR(zero.x, kPress.x, 1e-3);
    EXPECT_NEAR(zero.y, kPress.y, 1e-3);

    struct Case {
        Vec2 local;
        Vec3 expected;
    };
    const float r2 = std::sqrt(2.f);
    const float r5 = std::sqrt(5.f);
    const Case cases[] = {
        {{0, 0}, {1 / r2, 0, -1 / r2}},             // (1, 0, −1) cut to length 1
        {{0, 3 * kSize / 4}, {2 / r5, 0, 1 / r5}},  // (1, 0, 0.5)
        {{-kSize / 2, kSize}, {0, 0, 1}},           // exactly 1: left as it is
        {{-kSize / 4, kSize / 2}, {0.5f, 0, 0}},
        {{-kSize, kSize / 2}, {-1, 0, 0}},
        {{-kSize / 2, kSize / 2}, {0, 0, 0}},  // back where the finger pressed
    };
    for (const Case& c : cases) {
        ui.MoveTo(ScreenOf(*joystick, c.local));
        ExpectVector(joystick->InputVector(), c.expected,
                     "local " + std::to_string(c.local.x) + ", " + std::to_string(c.local.y));
    }
    ui.Release(kPress);
    ExpectVector(joystick->InputVector(), {0, 0, 0}, "released");
}

INSTANTIATE_TEST_SUITE_P(Pivots, JoystickTest,
                         ::testing::Values(Vec2{1, 0}, Vec2{0.5f, 0.5f}, Vec2{0, 1}, Vec2{0.25f, 0.75f}),
                         [](const ::testing::TestParamInfo<Vec2>& info) {
                             // Test names allow only letters, digits and underscores.
                             return "Pivot" + std::to_string(static_cast<int>(info.param.x * 100)) + "_" +
                                    std::to_string(static_cast<int>(info.param.y * 100));
                         });

TEST(Joystick, AReleaseZeroesTheStickAndANewPressStartsFromZero) {
    UiFixture ui;
    JoysticController* joystick = nullptr;
    ui.Load([&](RectTransform& canvas) { joystick = &BuildJoystick(canvas, {1, 0}); });
    ui.Press(kPress);
    ui.MoveTo(kPress + Vec2{60, 30});
    ASSERT_NE(joystick->InputVector(), Vec3(0));
    ui.Release(kPress + Vec2{60, 30});
    ExpectVector(joystick->InputVector(), {0, 0, 0}, "released");

    const Vec2 second{400.5f, 700.5f};
    ui.Press(second);
    ExpectVector(joystick->InputVector(), {0, 0, 0}, "a new press");
    ui.MoveTo(second + Vec2{0, 40});
    ExpectVector(joystick->InputVector(), {0, 0, 0.5f}, "measured from the new press");
    ui.Release(second);
}

TEST(Joystick, ADragThatCannotBeMappedKeepsTheLastVector) {
    UiFixture ui;
    JoysticController* joystick = nullptr;
    ui.Load([&](RectTransform& canvas) { joystick = &BuildJoystick(canvas, {1, 0}); });
    ui.Press(kPress);
    ui.MoveTo(kPress + Vec2{40, 0});
    ExpectVector(joystick->InputVector(), {0.5f, 0, 0}, "before");
    joystick->ImgBg->transform().localScale(Vec3(0));  // a background scaled to nothing maps no point
    ui.MoveTo(kPress + Vec2{0, 60});
    ExpectVector(joystick->InputVector(), {0.5f, 0, 0}, "after a drag that could not be mapped");
    joystick->ImgBg->transform().localScale(Vec3(1));
    ui.MoveTo(kPress + Vec2{0, 40});
    ExpectVector(joystick->InputVector(), {0, 0, 0.5f}, "mapped again");
    ui.Release(kPress);
}

TEST(Joystick, EachAxisFallsBackToItsNamedAxisOnItsOwn) {
    UiFixture ui;
    JoysticController* joystick = nullptr;
    ui.Load([&](RectTransform& canvas) { joystick = &BuildJoystick(canvas, {1, 0}); });

    Input::InjectKey(engine::Key::W, true);
    Input::InjectKey(engine::Key::A, true);
    ui.Step(30);  // both axes ramp to full
    EXPECT_FLOAT_EQ(joystick->Horizontal(), -1);
    EXPECT_FLOAT_EQ(joystick->Vertical(), 1);

    ui.Press(kPress);
    ui.MoveTo(kPress + Vec2{40, 0});  // sideways: z is exactly 0
    ASSERT_EQ(joystick->InputVector().z, 0);
    EXPECT_FLOAT_EQ(joystick->Horizontal(), 0.5f) << "the stick's own x";
    EXPECT_FLOAT_EQ(joystick->Vertical(), 1) << "the \"Vertical\" axis";

    ui.MoveTo(kPress + Vec2{0, -40});  // straight down: x is exactly 0
    ASSERT_EQ(joystick->InputVector().x, 0);
    EXPECT_FLOAT_EQ(joystick->Horizontal(), -1) << "the \"Horizontal\" axis";
    EXPECT_FLOAT_EQ(joystick->Vertical(), -0.5f) << "the stick's own z";

    ui.Release(kPress);
    Input::InjectKey(engine::Key::W, false);
    Input::InjectKey(engine::Key::A, false);
    ui.Step(30);
    EXPECT_FLOAT_EQ(joystick->Horizontal(), 0);
    EXPECT_FLOAT_EQ(joystick->Vertical(), 0);
}

TEST(Joystick, TheFirstJoystickStaysTheOneSteeringReadsUntilItsSceneGoes) {
    UiFixture ui;
    JoysticController* first = nullptr;
    JoysticController* second = nullptr;
    ui.Load([&](RectTransform& canvas) {
        first = &BuildJoystick(canvas, {1, 0}, "First");
        second = &BuildJoystick(canvas, {1, 0}, "Second");
    });
    EXPECT_EQ(JoysticController::Instance.Get(), first);
    EXPECT_NE(second, nullptr);

    // The next scene's joystick takes over once the old one has gone with its scene.
    JoysticController* next = nullptr;
    ui.App().Scenes().RegisterScene("Next", [&](engine::Scene&) {
        next = &BuildJoystick(UiFixture::CreateCanvas("Canvas"), {0.5f, 0.5f});
    });
    ui.App().Scenes().LoadScene("Next");
    ui.Step(2);
    EXPECT_EQ(JoysticController::Instance.Get(), next);
}

}  // namespace

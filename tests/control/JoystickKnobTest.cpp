// The joystick shows its state: the knob sits at the ring's centre until the thumb presses, then
// under the thumb within the ring, and the steering arrow shows only while the stick is pushed.
#include "control/JoysticController.h"
#include "control/JoystickKnob.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiFixture.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;
using testing_support::UiFixture;

// Averages two opposite corners, so the result is the middle of the drawn rectangle whatever pivot
// the image has.
Vec2 DrawnCentre(const engine::Image& image) {
    const auto corners = image.ScreenCorners();
    return (corners[0] + corners[2]) * 0.5f;
}

TEST(JoystickKnob, SitsUnderTheThumbAndShowsWhereTheStickSteers) {
    UiFixture ui;
    JoysticController* joystick = nullptr;
    engine::Image* knob = nullptr;
    engine::Image* arrow = nullptr;
    ui.Load([&](engine::RectTransform& canvas) {
        engine::RectTransform& area = UiFixture::Element("JoystickArea", canvas, {0.5f, 0.5f}, {0, 0});
        area.Stretch();
        area.gameObject().AddComponent<engine::Image>().color = {0, 0, 0, 0};
        engine::Image& ring = UiFixture::AddImage("ImgBg", area, {0.5f, 0.2f}, {320, 320});
        // With the pivot at the bottom right corner, local x runs from -320 to 0 and local y from
        // 0 to 320. That is why the ring's centre is looked up below as the local point (-160,
        // 160).
        ring.rectTransform().pivot = {1, 0};
        ring.raycastTarget = false;
        joystick = &area.gameObject().AddComponent<JoysticController>();
        joystick->ImgBg = &ring;
        knob = &UiFixture::AddImage("Knob", area, {0, 0}, {100, 100});
        arrow = &UiFixture::AddImage("SteerArrow", area, {0, 0}, {60, 60});
        // Like the ring, these two pictures take no raycasts, which leaves the transparent area
        // image, on the joystick's own object, to receive the finger.
        for (engine::Image* part : {knob, arrow}) {
            part->rectTransform().pivot = {0.5f, 0.5f};
            part->raycastTarget = false;
        }
        auto& shown = area.gameObject().AddComponent<JoystickKnob>();
        shown.joystick = joystick;
        shown.knob = knob;
        shown.direction = arrow;
    });
    ui.Step(2);
    const engine::RectTransform& ring = joystick->ImgBg->rectTransform();
    const Vec2 centre = engine::RectTransformUtility::LocalPointToScreenPoint(ring, {-160, 160});
    EXPECT_NEAR(glm::distance(DrawnCentre(*knob), centre), 0, 0.5f) << "idle: at the ring's centre";
    EXPECT_FALSE(arrow->enabled());

    const Vec2 press{300, 300};
    ui.Press(press);
    // The ring is 320 units or 160 pixels wide, so 400 pixels is five times its 80-pixel radius.
    // The stick's x of 5 is cut to 1, and the knob has to be held back as well.
    ui.MoveTo(press + Vec2(400, 0));
    ui.Step();  // far to the right: the stick is pushed all the way
    // The press has moved the ring, so the centre measured while idle no longer holds and is
    // worked out again.
    const Vec2 pressedCentre = engine::RectTransformUtility::LocalPointToScreenPoint(ring, {-160, 160});
    EXPECT_NEAR(pressedCentre.x, press.x, 0.5f) << "the ring came under the thumb";
    const Vec2 pushed = DrawnCentre(*knob) - pressedCentre;
    EXPECT_GT(pushed.x, 0) << "toward the thumb";
    EXPECT_NEAR(pushed.y, 0, 0.5f);
    EXPECT_LT(pushed.x, 80 + 0.5f) << "but within the ring (160 × 0.5 px × the reach)";
    EXPECT_TRUE(arrow->enabled());
    EXPECT_GT(DrawnCentre(*arrow).x, DrawnCentre(*knob).x) << "the arrow on the ring, on the steering side";

    ui.Release(press + Vec2(400, 0));
    ui.Step();
    // The comparison uses the centre from the press, because the ring stays where the finger put
    // it and only the knob goes back.
    EXPECT_NEAR(glm::distance(DrawnCentre(*knob), pressedCentre), 0, 0.5f) << "back to the centre";
    EXPECT_FALSE(arrow->enabled());
}

}  // namespace

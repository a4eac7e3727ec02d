// Rectangle layout and screen-point conversion across pivots, anchors, rotations and canvas
// scales (the canvas maps its 1080×1920 reference onto the window).
#include "engine/core/Math.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiFixture.h"

#include <gtest/gtest.h>

namespace {

using engine::RectTransform;
using engine::RectTransformUtility;
using engine::Vec2;
using testing_support::UiFixture;

constexpr float kTolerance = 1e-3f;

void ExpectNear(Vec2 actual, Vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
}

TEST(CanvasScale, FitsTheReferenceInsideTheWindow) {
    struct Case {
        int width, height;
        float scale;
        Vec2 canvasSize;
    };
    const Case cases[] = {
        {540, 960, 0.5f, {1080, 1920}},  // same shape as the reference
        {1080, 1920, 1.f, {1080, 1920}},
        {540, 1170, 0.5f, {1080, 2340}},         // a tall phone: width decides, more room above
        {1280, 720, 0.375f, {3413.333f, 1920}},  // landscape: height decides
    };
    for (const Case& c : cases) {
        UiFixture ui(c.width, c.height);
        RectTransform* canvas = nullptr;
        ui.Load([&](RectTransform& root) { canvas = &root; });
        const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height);
        EXPECT_NEAR(canvas->GetComponent<engine::Canvas>()->scaleFactor(), c.scale, 1e-5f) << what;
        ExpectNear(canvas->size(), c.canvasSize, what);
        // The canvas rectangle covers the window exactly.
        ExpectNear(RectTransformUtility::LocalPointToScreenPoint(*canvas, canvas->rect().min), {0, 0}, what);
        ExpectNear(RectTransformUtility::LocalPointToScreenPoint(*canvas, canvas->rect().max),
                   {static_cast<float>(c.width), static_cast<float>(c.height)}, what);
    }
}

TEST(RectTransformScreenPoint, ConvertsThroughPivotAndCanvasScale) {
    // A 200×100 element anchored at the canvas centre, its pivot 100 units right and 50 up.
    struct Case {
        int width, height;
        Vec2 pivot;
        Vec2 screen;
        Vec2 local;
    };
    const Case cases[] = {
        // 540×960: 0.5 px per unit, pivot lands at (270 + 50, 480 + 25).
        {540, 960, {0, 0}, {320, 505}, {0, 0}},
        {540, 960, {0, 0}, {420, 555}, {200, 100}},
        {540, 960, {0.5f, 0.5f}, {320, 505}, {0, 0}},
        {540, 960, {0.5f, 0.5f}, {270, 480}, {-100, -50}},
        {540, 960, {1, 0}, {300, 515}, {-40, 20}},  // lower-right pivot, as the joystick uses
        // 1080×1920: one pixel per unit, pivot at (640, 1010).
        {1080, 1920, {0, 0}, {640, 1010}, {0, 0}},
        {1080, 1920, {1, 1}, {540, 960}, {-100, -50}},
        // 1280×720: 0.375 px per unit, pivot at (640 + 37.5, 360 + 18.75).
        {1280, 720, {0.5f, 0.5f}, {677.5f, 378.75f}, {0, 0}},
        {1280, 720, {0.5f, 0.5f}, {715, 397.5f}, {100, 50}},
    };
    for (const Case& c : cases) {
        UiFixture ui(c.width, c.height);
        RectTransform* element = nullptr;
        ui.Load([&](RectTransform& canvas) {
            element = &UiFixture::Element("Element", canvas, {0.5f, 0.5f}, {200, 100});
            element->pivot = c.pivot;
            element->anchoredPosition({100, 50});
        });
        const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height) + " pivot " +
                                 std::to_string(c.pivot.x) + "," + std::to_string(c.pivot.y);
        Vec2 local{-999};
        ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*element, c.screen, nullptr, local))
            << what;
        ExpectNear(local, c.local, what);
        ExpectNear(RectTransformUtility::LocalPointToScreenPoint(*element, c.local), c.screen, what + " back");
    }
}

TEST(RectTransformScreenPoint, AnchorsFollowTheParentRectangle) {
    UiFixture ui;  // 540×960, 0.5 px per unit
    RectTransform* corner = nullptr;
    ui.Load([&](RectTransform& canvas) {
        RectTransform& panel = UiFixture::Element("Panel", canvas, {0.5f, 0.5f}, {0, 0});
        panel.Stretch();
        corner = &UiFixture::Element("Corner", panel, {1, 1}, {100, 100}, {-20, -20});
    });
    EXPECT_FLOAT_EQ(corner->rect().min.x, -100);
    Vec2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*corner, {530, 950}, nullptr, local));
    ExpectNear(local, {0, 0}, "pivot 20 units in from the top-right corner");
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*corner, {480, 900}, nullptr, local));
    ExpectNear(local, {-100, -100}, "bottom-left of the rectangle");
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*corner, {500, 920}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*corner, {470, 920}));
}

TEST(RectTransformScreenPoint, RotationTurnsTheLocalAxes) {
    UiFixture ui;
    RectTransform* turned = nullptr;
    ui.Load([&](RectTransform& canvas) {
        turned = &UiFixture::Element("Turned", canvas, {0.5f, 0.5f}, {200, 100});
        turned->transform().localRotation(engine::AngleAxis(90, engine::kForward));
    });
    // The local x axis now points up the screen: 10 px above the pivot is 20 units along x.
    Vec2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*turned, {270, 490}, nullptr, local));
    ExpectNear(local, {20, 0}, "quarter turn");
    // Tall now: 40 px above the centre is inside, 40 px to the right is not.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*turned, {270, 520}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*turned, {310, 480}));
}

TEST(RectTransformScreenPoint, FailsWhenNoLocalPointAnswers) {
    struct Case {
        const char* what;
        engine::Quat rotation;
        engine::Vec3 scale;
    };
    const Case cases[] = {
        {"edge-on to the screen", engine::AngleAxis(90, engine::kUp), {1, 1, 1}},
        {"scaled to nothing", engine::Identity(), {0, 1, 1}},
    };
    for (const Case& c : cases) {
        UiFixture ui;
        RectTransform* element = nullptr;
        ui.Load([&](RectTransform& canvas) {
            element = &UiFixture::Element("Element", canvas, {0.5f, 0.5f}, {200, 100});
            element->transform().localRotation(c.rotation);
            element->transform().localScale(c.scale);
        });
        Vec2 local{7, 7};
        EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*element, {270, 480}, nullptr, local))
            << c.what;
        EXPECT_EQ(local, Vec2(7, 7)) << c.what << ": the output is left alone";
    }
}

TEST(RectTransformScreenPoint, TiltedRectangleIsReadOnItsPlane) {
    UiFixture ui;
    RectTransform* tilted = nullptr;
    ui.Load([&](RectTransform& canvas) {
        tilted = &UiFixture::Element("Tilted", canvas, {0.5f, 0.5f}, {200, 100});
        tilted->transform().localRotation(engine::AngleAxis(60, engine::kUp));  // x foreshortened by half
    });
    Vec2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*tilted, {280, 480}, nullptr, local));
    ExpectNear(local, {40, 0}, "10 px is 40 units: 0.5 px per unit, halved again by the tilt");
}

TEST(RectTransformPosition, WorldPositionWrittenDirectlyBecomesTheAnchoredPosition) {
    UiFixture ui;
    RectTransform* knob = nullptr;
    ui.Load([&](RectTransform& canvas) { knob = &UiFixture::Element("Knob", canvas, {0.5f, 0.5f}, {100, 100}); });
    // Moved to a screen point the way a joystick moves its background to the press.
    knob->transform().position({100, 200, 0});
    ExpectNear(knob->anchoredPosition(), {-340, -560}, "in canvas units from the centre anchor");
    ui.Step(2);  // layout passes keep it where it was put
    Vec2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*knob, {100, 200}, nullptr, local));
    ExpectNear(local, {0, 0}, "pivot under the press");
}

TEST(RectTransformPosition, AnchoredPositionSurvivesParentResize) {
    UiFixture ui;
    RectTransform* panel = nullptr;
    RectTransform* badge = nullptr;
    ui.Load([&](RectTransform& canvas) {
        panel = &UiFixture::Element("Panel", canvas, {0.5f, 0.5f}, {400, 400});
        badge = &UiFixture::Element("Badge", *panel, {1, 1}, {50, 50}, {-10, -10});
        panel->sizeDelta = {200, 200};  // changed after the badge was placed
    });
    ExpectNear(badge->anchoredPosition(), {-10, -10}, "unchanged");
    // Panel corner at centre + 100 units = (320, 530) px; badge pivot 5 px further in.
    ExpectNear(RectTransformUtility::LocalPointToScreenPoint(*badge, {0, 0}), {315, 525}, "follows the corner");
}

}  // namespace

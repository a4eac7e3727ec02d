// The screen markers: where the edge arrow of an off-screen object goes on a 1000 × 800 screen,
// which points count as off the screen, how the arrow turns, and the marker and arrow of a real
// camera's view.
#include "control/Indicator.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;
using engine::Vec3;

constexpr float W = 1000;
constexpr float H = 800;

TEST(IndicatorPlacement, PutsTheArrowOnTheEdgeTowardTheObject) {
    struct Case {
        Vec3 p;
        Vec2 expected;
        const char* why;
    };
    const Case cases[] = {
        {{-50, 300, 5}, {10, 300}, "left of the screen"},
        {{500, 900, 5}, {500, 790}, "above it"},
        {{500, -20, 5}, {500, 160}, "below it: 160 from the bottom, above the HUD's row"},
        {{1200, 300, 5}, {990, 300}, "right of it"},
        {{-10, -10, 5}, {10, 160}, "below left: a corner"},
        {{300, 200, -5}, {10, 160}, "behind the camera: mirrored to below left"},
        {{-1300, 300, -5}, {990, 160}, "behind the camera: mirrored to below right"},
        // The mirror of these falls inside the screen; the unmirrored point lies outside it,
        // so the arrow is held on the margins instead.
        {{-300, -200, -5}, {10, 160}, "mirror inside, the unmirrored point below left"},
        {{-300, 500, -5}, {10, 160}, "mirror below the screen, the unmirrored x left of it"},
        {{-600, -1500, -5}, {10, 790}, "mirror left of the screen and above it"},
    };
    for (const Case& c : cases) {
        const Vec2 at = Indicator::OffScreenPlace(c.p, W, H);
        EXPECT_FLOAT_EQ(at.x, c.expected.x) << c.why;
        EXPECT_FLOAT_EQ(at.y, c.expected.y) << c.why;
        EXPECT_TRUE(at.x >= 10 && at.x <= W - 10 && at.y >= 160 && at.y <= H - 10) << c.why << ": off the screen";
    }
}

TEST(IndicatorPlacement, TheEdgeAndBehindTheCameraCountAsOffTheScreen) {
    struct Case {
        Vec3 p;
        bool onScreen;
    };
    const Case cases[] = {
        {{500, 400, 5}, true}, {{1, 1, 0.1f}, true},   {{999, 799, 5}, true},
        {{0, 400, 5}, false},  {{W, 400, 5}, false},   {{500, 0, 5}, false},
        {{500, H, 5}, false},  {{500, 400, 0}, false}, {{500, 400, -5}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Indicator::IsOnScreen(c.p, W, H), c.onScreen) << c.p.x << ", " << c.p.y << ", " << c.p.z;
}

TEST(IndicatorPlacement, TheArrowTurnsTowardTheObject) {
    EXPECT_FLOAT_EQ(Indicator::ArrowAngle({0, 5, 10}), 90) << "ahead and above the centre: up";
    EXPECT_FLOAT_EQ(Indicator::ArrowAngle({5, 0, 10}), 0) << "to the right: not turned";
    EXPECT_FLOAT_EQ(Indicator::ArrowAngle({-5, 0, 10}), 180) << "to the left";
    EXPECT_FLOAT_EQ(Indicator::ArrowAngle({0, -5, 10}), -90) << "below";
}

// Where an image is drawn, in window pixels.
Vec2 DrawnCentre(const engine::Image& image) {
    const auto corners = image.ScreenCorners();
    return (corners[0] + corners[2]) * 0.5f;
}

// A camera at the origin looking along +z over a 540 × 960 headless screen, a canvas with the
// two images, and the tracked object.
struct IndicatorScene {
    testing_support::EngineFixture engine;
    Indicator* indicator = nullptr;
    engine::Image* marker = nullptr;
    engine::Image* arrow = nullptr;
    engine::GameObject* tracked = nullptr;

    explicit IndicatorScene(Vec3 trackedAt) {
        engine.Load("Indicator", [&](engine::Scene&) {
            auto& camera = engine::GameObject::Create("Main Camera");
            camera.tag = "MainCamera";
            camera.AddComponent<engine::Camera>();
            auto& canvas = engine::GameObject::Create("Canvas");
            canvas.AddComponent<engine::RectTransform>();
            canvas.AddComponent<engine::Canvas>();
            auto image = [&](const char* name) {
                auto& object = engine::GameObject::Create(name, &canvas.transform());
                auto& rect = object.AddComponent<engine::RectTransform>();
                rect.Place({0, 0}, {40, 40});
                rect.pivot = {0.5f, 0.5f};
                return &object.AddComponent<engine::Image>();
            };
            marker = image("Marker");
            arrow = image("Arrow");
            tracked = &engine::GameObject::Create("Bot");
            tracked->transform().position(trackedAt);
            indicator = &tracked->AddComponent<Indicator>();
            indicator->OnScreenSprite = marker;
            indicator->OffScreenSprite = arrow;
        });
        engine.Step(2);
    }
};

TEST(IndicatorInScene, MarksAnObjectInViewAndHidesTheArrow) {
    IndicatorScene scene({0, 0, 10});
    EXPECT_FALSE(scene.arrow->enabled());
    const Vec2 at = DrawnCentre(*scene.marker);
    EXPECT_NEAR(at.x, 270, 0.5f);
    EXPECT_NEAR(at.y, 480, 0.5f);
    EXPECT_EQ(scene.indicator->obj.Get(), scene.tracked) << "the carrier is tracked";
}

TEST(IndicatorInScene, PointsAtAnObjectOutOfViewFromTheEdge) {
    IndicatorScene scene({100, 0, 10});  // far to the right
    EXPECT_TRUE(scene.arrow->enabled());
    const Vec2 at = DrawnCentre(*scene.arrow);
    EXPECT_NEAR(at.x, 530, 0.5f);
    EXPECT_NEAR(at.y, 480, 0.5f);
    EXPECT_NEAR(scene.arrow->transform().eulerAngles().z, 0, 1e-3f);

    scene.tracked->transform().position({0, 0, -10});  // behind: the arrow stays on the screen
    scene.engine.Step();
    const Vec2 behind = DrawnCentre(*scene.arrow);
    EXPECT_TRUE(behind.x >= 10 && behind.x <= 530 && behind.y >= 160 && behind.y <= 950)
        << behind.x << ", " << behind.y;

    scene.tracked->transform().position({0, 0, 10});  // back in view: the arrow goes away
    scene.engine.Step();
    EXPECT_FALSE(scene.arrow->enabled());
}

}  // namespace

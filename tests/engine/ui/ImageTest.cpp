// Images as the UI painter receives them: inside their rectangle, tinted, and filled in part
// (horizontal, or a clockwise pie from the top) by a fill amount held in [0, 1].
#include "engine/render/RenderSystem.h"
#include "engine/render/UiPainter.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using engine::FillMode;
using engine::Image;
using engine::RectTransform;
using engine::Vec2;
using testing_support::UiFixture;

// Square image of 400 units at the canvas centre: 200 px on a 540×960 window, x 170..370,
// y 380..580.
constexpr float kLeft = 170, kRight = 370, kBottom = 380, kTop = 580;
// In pixels; leaves room for float rounding in the vertex positions.
constexpr float kTolerance = 0.01f;

// The triangles of the last painted frame, three vertices each. This is a reference to the
// painter's own list, so a change to an image shows here only after another ui.Step().
const std::vector<engine::UiVertex>& Drawn() {
    return engine::RenderSystem::Get().Painter().Vertices();
}

// Sums half the absolute cross product of each triangle's edges, so the winding does not matter.
// For (0,0), (200,0), (200,200) that is 200 * 200 / 2 = 20000, half of the test square.
// Overlapping triangles count twice, so a pie drawn over itself would come out too large.
float Area(const std::vector<engine::UiVertex>& vertices) {
    float area = 0;
    for (size_t i = 0; i + 2 < vertices.size(); i += 3) {
        const Vec2 a = vertices[i].position, b = vertices[i + 1].position, c = vertices[i + 2].position;
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

class ImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui.Load([this](RectTransform& canvas) {
            image = &UiFixture::AddImage("Circle", canvas, {0.5f, 0.5f}, {400, 400});
        });
    }
    UiFixture ui;
    Image* image = nullptr;
};

TEST_F(ImageTest, FillAmountIsHeldInsideZeroToOne) {
    struct Case {
        float set, read;
    };
    // NaN fails every ordered comparison, so a plain clamp could let it through; it has to read
    // back as 0. Infinity is held at 1 like any other value that is too large.
    const Case cases[] = {{-0.5f, 0},
                          {0, 0},
                          {0.3f, 0.3f},
                          {1, 1},
                          {1.7f, 1},
                          {std::numeric_limits<float>::quiet_NaN(), 0},
                          {std::numeric_limits<float>::infinity(), 1}};
    for (const Case& c : cases) {
        image->fillAmount(c.set);
        EXPECT_EQ(image->fillAmount(), c.read) << "set " << c.set;
    }
}

TEST_F(ImageTest, RadialFillCoversItsShareFromTheTopClockwise) {
    image->fillMethod = FillMode::Radial360;
    struct Case {
        float fill;
        float areaShare;   // of the whole square
        float minX, minY;  // every drawn point lies at or right/above of these
        float maxX, maxY;  // and at or left/below of these
    };
    const float cx = (kLeft + kRight) / 2, cy = (kBottom + kTop) / 2;
    // The shares equal the fill because these are multiples of an eighth turn. At 0.125 the pie is
    // a triangle with legs of 100 px, 5000 of 40000 px². For fills in between, a square's area
    // does not grow evenly with the angle, so 0.1 would not give a share of 0.1.
    const Case cases[] = {
        {0.125f, 0.125f, cx, cy, kRight, kTop},   // twelve to half past one
        {0.25f, 0.25f, cx, cy, kRight, kTop},     // the upper-right quarter
        {0.5f, 0.5f, cx, kBottom, kRight, kTop},  // the right half
        {0.75f, 0.75f, kLeft, kBottom, kRight, kTop}, {1, 1, kLeft, kBottom, kRight, kTop},
        {1.5f, 1, kLeft, kBottom, kRight, kTop},  // clamped: full, never beyond the square
    };
    for (const Case& c : cases) {
        image->fillAmount(c.fill);
        ui.Step();
        // The loop below would pass on an empty list, so emptiness has to stop the test first.
        ASSERT_FALSE(Drawn().empty()) << c.fill;
        // The bounds check where the pie lies and the area how much is drawn: a quarter in the
        // wrong corner would pass the area check but fail here.
        for (const engine::UiVertex& v : Drawn()) {
            EXPECT_GE(v.position.x, c.minX - kTolerance) << c.fill;
            EXPECT_GE(v.position.y, c.minY - kTolerance) << c.fill;
            EXPECT_LE(v.position.x, c.maxX + kTolerance) << c.fill;
            EXPECT_LE(v.position.y, c.maxY + kTolerance) << c.fill;
        }
        EXPECT_NEAR(Area(Drawn()), c.areaShare * 200 * 200, 1) << c.fill;
    }
}

TEST_F(ImageTest, EmptyFillDrawsNothing) {
    for (const FillMode mode : {FillMode::Radial360, FillMode::Horizontal}) {
        image->fillMethod = mode;
        image->fillAmount(-1);
        ui.Step();
        // Zero fill has to give no vertices at all, not triangles without area.
        EXPECT_TRUE(Drawn().empty());
    }
}

TEST_F(ImageTest, HorizontalFillShowsTheLeftShare) {
    image->fillMethod = FillMode::Horizontal;
    image->fillAmount(0.3f);
    ui.Step();
    float maxX = 0;
    for (const engine::UiVertex& v : Drawn())
        maxX = std::max(maxX, v.position.x);
    // 0.3 of the 200 px width is 60 px, so the right edge lies at x 230.
    EXPECT_NEAR(maxX, kLeft + 60, kTolerance);
    EXPECT_NEAR(Area(Drawn()), 60 * 200, 1);
}

TEST_F(ImageTest, ColourTimesTintTimesGroupAlpha) {
    image->color = {1, 0.5f, 0.25f, 0.8f};
    image->tint = {0.5f, 1, 1, 1};
    image->gameObject().AddComponent<engine::CanvasGroup>().alpha = 0.5f;
    ui.Step();
    ASSERT_FALSE(Drawn().empty());
    // Channel by channel: red 1 * 0.5, green 0.5 * 1, blue 0.25 * 1, alpha 0.8 * 1 * 0.5 = 0.4.
    // The group changes only the alpha.
    EXPECT_EQ(Drawn()[0].color, engine::Vec4(0.5f, 0.5f, 0.25f, 0.4f));
}

TEST_F(ImageTest, InvisibleGroupDrawsNothingAndDrawOrderFollowsTheHierarchy) {
    image->gameObject().AddComponent<engine::CanvasGroup>().alpha = 0;
    ui.Step();
    EXPECT_TRUE(Drawn().empty());
    image->GetComponent<engine::CanvasGroup>()->alpha = 1;
    image->color = {1, 0, 0, 1};
    Image& child = UiFixture::AddImage("Child", image->rectTransform(), {0.5f, 0.5f}, {10, 10});
    child.color = {0, 1, 0, 1};
    ui.Step();
    // Two full images of two triangles each, 2 * 6 vertices. The list is in paint order, so its
    // first vertex belongs to the parent and its last to the child.
    ASSERT_EQ(Drawn().size(), 12u);
    EXPECT_EQ(Drawn().front().color, engine::Vec4(1, 0, 0, 1)) << "parent first";
    EXPECT_EQ(Drawn().back().color, engine::Vec4(0, 1, 0, 1)) << "child over it";
}

}  // namespace

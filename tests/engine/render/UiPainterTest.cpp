// UI geometry without GL: fills stay inside their rectangle and follow fillAmount (clamped),
// sliced sprites keep their corners, text lands inside its rectangle, clip ranges split.
#include "engine/render/Font.h"
#include "engine/render/UiPainter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::FillMode;
using engine::Sprite;
using engine::UiPainter;
using engine::UiRect;
using engine::Vec2;
using engine::Vec4;

// Starts inverted, min at 1e9 and max at -1e9 on both axes, so the first vertex folded in replaces
// both ends. With no vertices it stays inverted.
struct Box {
    Vec2 min{1e9f}, max{-1e9f};
};

Box Bounds(const UiPainter& painter) {
    Box box;
    for (const auto& v : painter.Vertices()) {
        box.min = glm::min(box.min, v.position);
        box.max = glm::max(box.max, v.position);
    }
    return box;
}

// Area covered by the painter's triangles.
float Area(const UiPainter& painter) {
    // Each run of three vertices is one triangle, and its area is half the cross product of two
    // edges. Overlapping triangles count twice, so a total that matches the expected shape,
    // together with its bounds, speaks against both gaps and overlaps.
    const auto& v = painter.Vertices();
    float area = 0;
    // Written as i + 2 < size rather than i < size - 2, because the unsigned subtraction would
    // wrap on an empty list.
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        const Vec2 a = v[i + 1].position - v[i].position, b = v[i + 2].position - v[i].position;
        // The absolute value makes the sum independent of winding order.
        area += std::abs(a.x * b.y - a.y * b.x) / 2;
    }
    return area;
}

// GoogleTest builds a new fixture for each test, so every test starts with its own painter; tests
// that loop over cases call Begin themselves. The corners run bottom-left, top-left, top-right,
// bottom-right, with y pointing up.
class UiPainterTest : public ::testing::Test {
protected:
    // A 200 × 100 rectangle at (100, 50).
    const Vec2 corners[4] = {{100, 50}, {100, 150}, {300, 150}, {300, 50}};
    UiPainter painter{{540, 960}};
    const Vec4 white{1, 1, 1, 1};
};

TEST_F(UiPainterTest, HorizontalFillShowsTheLeftShareClamped) {
    struct Case {
        float fillAmount;
        float right;  // expected right edge; NAN = nothing drawn
    };
    // The right edge is 100 + 200 × fillAmount after clamping to 0..1: 0.3 gives 160, and 1.7
    // counts as 1 and gives 300.
    const Case cases[] = {{0.3f, 160}, {1, 300}, {1.7f, 300}, {0.5f, 200}, {0, NAN}, {-0.4f, NAN}};
    for (const Case& c : cases) {
        // Drops the previous case's vertices; otherwise Bounds and Area would measure both cases
        // together.
        painter.Begin({540, 960});
        painter.DrawImage(corners, white, Sprite::Rectangle, FillMode::Horizontal, c.fillAmount);
        // NAN compares unequal even to itself, so the marker has to be tested with isnan.
        if (std::isnan(c.right)) {
            EXPECT_TRUE(painter.Vertices().empty()) << c.fillAmount;
            continue;
        }
        const Box box = Bounds(painter);
        EXPECT_NEAR(box.min.x, 100, 1e-3f) << c.fillAmount;
        EXPECT_NEAR(box.max.x, c.right, 1e-3f) << c.fillAmount;
        EXPECT_NEAR(box.min.y, 50, 1e-3f);
        EXPECT_NEAR(box.max.y, 150, 1e-3f);
        EXPECT_NEAR(Area(painter), (c.right - 100) * 100, 0.5f);
    }
}

TEST_F(UiPainterTest, RadialFillStartsAtTheTopAndTurnsClockwise) {
    struct Case {
        float fillAmount;
        Box expected;  // bounds of the pie
        float area;
    };
    // The pie turns about the centre (200, 100) and is cut to the rectangle, not to an ellipse, so
    // a full turn covers 200 × 100 = 20000. At 0.75 only the top-left quarter is missing: the
    // bounds equal those of a full turn, and the area of 15000 alone tells them apart.
    const Case cases[] = {
        {0.25f, {{200, 100}, {300, 150}}, 5000},  // top-right quarter
        {0.5f, {{200, 50}, {300, 150}}, 10000},   // right half
        {0.75f, {{100, 50}, {300, 150}}, 15000}, {1, {{100, 50}, {300, 150}}, 20000},
        {3, {{100, 50}, {300, 150}}, 20000},  // clamped to a full turn
    };
    for (const Case& c : cases) {
        painter.Begin({540, 960});
        painter.DrawImage(corners, white, Sprite::Circle, FillMode::Radial360, c.fillAmount);
        const Box box = Bounds(painter);
        EXPECT_NEAR(box.min.x, c.expected.min.x, 1e-3f) << c.fillAmount;
        EXPECT_NEAR(box.min.y, c.expected.min.y, 1e-3f) << c.fillAmount;
        EXPECT_NEAR(box.max.x, c.expected.max.x, 1e-3f) << c.fillAmount;
        EXPECT_NEAR(box.max.y, c.expected.max.y, 1e-3f) << c.fillAmount;
        EXPECT_NEAR(Area(painter), c.area, 1) << c.fillAmount;
    }
    // Kept out of the table because a fill that draws nothing has no bounds to compare.
    painter.Begin({540, 960});
    painter.DrawImage(corners, white, Sprite::Circle, FillMode::Radial360, -1);
    EXPECT_TRUE(painter.Vertices().empty());
}

TEST_F(UiPainterTest, ATransparentColourAddsNoVerticesAndOpenedRangesStayEmpty) {
    struct Case {
        const char* what;
        float alpha;
        bool drawn;
    };
    // NAN has its own case because every ordered comparison with it is false, so a plain alpha <=
    // 0 check would let it through.
    const Case cases[] = {{"opaque", 1, true},
                          {"faint", 0.01f, true},
                          {"transparent", 0, false},
                          {"negative", -0.5f, false},
                          {"not a number", NAN, false}};
    for (const Case& c : cases) {
        const Vec4 color(1, 0.5f, 0.25f, c.alpha);
        using Draw = void (*)(UiPainter&, const Vec2*, Vec4);
        // Lambdas without captures convert to plain function pointers, so one table can run each
        // kind of drawing. The index printed on failure is the position in this list.
        const Draw draws[] = {
            [](UiPainter& p, const Vec2* at, Vec4 colour) { p.DrawQuad(at, colour); },
            [](UiPainter& p, const Vec2* at, Vec4 colour) { p.DrawImage(at, colour, Sprite::RoundedRectangle); },
            [](UiPainter& p, const Vec2* at, Vec4 colour) {
                p.DrawImage(at, colour, Sprite::Circle, FillMode::Radial360, 0.6f);
            },
            [](UiPainter& p, const Vec2* at, Vec4 colour) {
                p.DrawImage(at, colour, Sprite::Rectangle, FillMode::Horizontal, 0.5f);
            },
            [](UiPainter& p, const Vec2* at, Vec4 colour) { p.DrawText(at, "Menu", 24, colour); },
        };
        for (std::size_t i = 0; i < std::size(draws); ++i) {
            painter.Begin({540, 960});
            draws[i](painter, corners, color);
            EXPECT_EQ(!painter.Vertices().empty(), c.drawn) << c.what << ", drawing " << i;
            // The ranges together must account for exactly the vertices present; for an undrawn
            // colour both sides are zero, even if a range was opened.
            std::size_t counted = 0;
            for (const engine::UiDrawRange& range : painter.Ranges())
                counted += range.vertexCount;
            EXPECT_EQ(counted, painter.Vertices().size()) << c.what << ", drawing " << i;
        }
    }
}

TEST_F(UiPainterTest, RotatedRadialFillStaysInsideTheRotatedRectangle) {
    Vec2 turned[4];
    // A quarter turn about the centre (200, 100) swaps width and height: the 200 × 100 rectangle
    // now spans x 150..250 and y 0..200, the limits checked below.
    UiPainter::RectCorners({{100, 50}, {300, 150}}, 90, turned);
    painter.DrawImage(turned, white, Sprite::Ring, FillMode::Radial360, 0.6f);
    const Box box = Bounds(painter);
    EXPECT_GE(box.min.x, 150 - 1e-3f);
    EXPECT_LE(box.max.x, 250 + 1e-3f);
    EXPECT_GE(box.min.y, 0 - 1e-3f);
    EXPECT_LE(box.max.y, 200 + 1e-3f);
}

TEST_F(UiPainterTest, SlicedSpriteKeepsItsCornerSizeWhenStretched) {
    painter.spriteBorderScale = 0.5f;  // 40 texel border → 20 px on screen
    painter.DrawQuad(corners, white, Sprite::RoundedRectangle);
    // Nine slices of two triangles each make 54 vertices. This is an ASSERT because the loop below
    // indexes the first six directly.
    ASSERT_EQ(painter.Vertices().size(), 9u * 6);
    // The first slice is the bottom-left corner: 20 × 20 px whatever the rectangle's size.
    const auto& v = painter.Vertices();
    Box corner;
    for (int i = 0; i < 6; ++i) {
        corner.min = glm::min(corner.min, v[i].position);
        corner.max = glm::max(corner.max, v[i].position);
    }
    EXPECT_NEAR(corner.max.x - corner.min.x, 20, 1e-3f);
    EXPECT_NEAR(corner.max.y - corner.min.y, 20, 1e-3f);
    // The slices must still tile the whole rectangle, without gaps or overlaps.
    EXPECT_NEAR(Area(painter), 200 * 100, 0.5f);
}

TEST_F(UiPainterTest, TextLandsInsideItsRectangleByAlignment) {
    struct Case {
        engine::TextAlignment alignment;
        bool nearTop, nearLeft;
    };
    const Case cases[] = {{engine::TextAlignment::UpperLeft, true, true},
                          {engine::TextAlignment::LowerRight, false, false}};
    for (const Case& c : cases) {
        painter.Begin({540, 960});
        const Vec2 tall[4] = {{100, 50}, {100, 450}, {500, 450}, {500, 50}};
        painter.DrawText(tall, "Go", 32, white, c.alignment, true);
        // Two glyphs at six vertices each.
        ASSERT_EQ(painter.Vertices().size(), 12u);
        const Box box = Bounds(painter);
        // The limits leave one pixel of slack around the rectangle.
        EXPECT_GE(box.min.x, 99);
        EXPECT_LE(box.max.x, 501);
        EXPECT_GE(box.min.y, 49);
        EXPECT_LE(box.max.y, 451);
        // The thresholds lie 50 px in from the top edge (450) and the left edge (100), so
        // lower-right text must stay clear of both bands.
        EXPECT_EQ(box.max.y > 400, c.nearTop);
        EXPECT_EQ(box.min.x < 150, c.nearLeft);
        EXPECT_EQ(painter.Vertices()[0].page, float(engine::UiPage::Font));
    }
}

TEST_F(UiPainterTest, ClipRectanglesSplitTheDrawRanges) {
    painter.DrawQuad(corners, white);
    painter.PushClipRect({{0, 0}, {150, 150}});
    painter.DrawQuad(corners, white);
    painter.PushClipRect({{120, 0}, {400, 400}});
    painter.DrawQuad(corners, white);
    // Nothing is drawn between the pops, so returning to the outer clip adds no range of its own:
    // four quads give four ranges.
    painter.PopClipRect();
    painter.PopClipRect();
    painter.PopClipRect();  // one too many: ignored
    painter.DrawQuad(corners, white);
    const auto& ranges = painter.Ranges();
    ASSERT_EQ(ranges.size(), 4u);
    EXPECT_FALSE(ranges[0].clipped);
    EXPECT_TRUE(ranges[1].clipped);
    EXPECT_EQ(ranges[2].clip.min, Vec2(120, 0));  // intersected with the outer clip
    EXPECT_EQ(ranges[2].clip.max, Vec2(150, 150));
    EXPECT_FALSE(ranges[3].clipped);
    // The last range must end exactly at the end of the vertex list.
    EXPECT_EQ(ranges[3].firstVertex + ranges[3].vertexCount, painter.Vertices().size());
}

}  // namespace

// Geometry of UI drawing: nine-slicing, horizontal and radial fills, text quads, clip ranges.
#include "engine/render/UiPainter.h"

#include "engine/render/Font.h"
#include "engine/render/SpriteAtlas.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Point of the (possibly rotated) rectangle at its own coordinates s, t in [0, 1].
Vec2 Bilinear(const Vec2 c[4], float s, float t) {
    // The corner order is fixed as c[0] at (0, 0), c[1] at (0, 1), c[2] at (1, 1) and c[3] at (1,
    // 0), the order RectCorners writes; another order would twist or mirror whatever is drawn.
    return (1 - s) * (1 - t) * c[0] + (1 - s) * t * c[1] + s * t * c[2] + s * (1 - t) * c[3];
}

// Atlas uv of the sprite's own coordinates (a, b), y up, through uvRect.
Vec2 SpriteUv(const SpriteRegion& region, Vec4 uvRect, Vec2 ab) {
    const float a = uvRect.x + ab.x * uvRect.z;
    const float b = uvRect.y + ab.y * uvRect.w;
    // Sprite coordinates grow upwards but atlas rows grow downwards, so b is flipped: b = 1 reads
    // uvMin.y, the sprite's top row.
    return {region.uvMin.x + a * (region.uvMax.x - region.uvMin.x),
            region.uvMin.y + (1 - b) * (region.uvMax.y - region.uvMin.y)};
}

// A colour of alpha 0 (or NaN) changes no pixel when blended; drawing it would still cost a
// blend of every pixel it covers, and full-screen transparent panels (click catchers, faded
// overlays) cover the whole screen.
bool Invisible(Vec4 color) {
    // Written as a negated test because every comparison with NaN is false; `color.a <= 0` would
    // let NaN through.
    return !(color.a > 0);
}

}  // namespace

UiPainter::UiPainter(Vec2 screenSize) : screen(screenSize), font(&Font::Default()) {}

// Must run before a frame's drawing. Clearing the clip stack keeps a push left without its pop
// from clipping the next frame.
void UiPainter::Begin(Vec2 screenSize) {
    screen = screenSize;
    vertices.clear();
    ranges.clear();
    clipStack.clear();
}

// Rotates about the centre, counter-clockwise for positive angles with y up. At 90 degrees a half
// size of (2, 1) sends the corner offset (2, 1) to (-1, 2).
void UiPainter::RectCorners(UiRect rect, float rotationDegrees, Vec2 out[4]) {
    const Vec2 centre = (rect.min + rect.max) * 0.5f;
    const Vec2 half = rect.size() * 0.5f;
    const float radians = glm::radians(rotationDegrees);
    const float c = std::cos(radians), s = std::sin(radians);
    const Vec2 local[4] = {{-half.x, -half.y}, {-half.x, half.y}, {half.x, half.y}, {half.x, -half.y}};
    for (int i = 0; i < 4; ++i)
        out[i] = centre + Vec2(c * local[i].x - s * local[i].y, s * local[i].x + c * local[i].y);
}

void UiPainter::DrawQuad(const Vec2 corners[4], Vec4 color, Sprite sprite, Vec4 uvRect) {
    EmitQuads(corners, color, sprite, uvRect, FillMode::None, 1);
}

void UiPainter::DrawImage(const Vec2 corners[4], Vec4 color, Sprite sprite, FillMode fill, float fillAmount) {
    // NaN is replaced first, since std::clamp would hand it back unchanged.
    fillAmount = std::clamp(std::isnan(fillAmount) ? 0.f : fillAmount, 0.f, 1.f);
    if (fill == FillMode::Radial360)
        EmitRadial(corners, color, sprite, {0, 0, 1, 1}, fillAmount);
    else
        EmitQuads(corners, color, sprite, {0, 0, 1, 1}, fill, fillAmount);
}

// Splits the rectangle into pieces that each pair a span of the rectangle (s, t) with a span of
// the sprite (a, b), all as shares from 0 to 1. Borderless sprites give one piece, the others up
// to nine.
std::vector<UiPainter::LocalQuad> UiPainter::SliceQuads(const Vec2 corners[4], Sprite sprite) const {
    const SpriteRegion& region = SpriteAtlas::Get().Region(sprite);
    if (region.borderTexels <= 0)
        return {{{0, 1}, {0, 1}, {0, 1}, {0, 1}}};
    // Border as a share of the rectangle on screen and of the sprite in the atlas; a
    // rectangle smaller than two borders gets a proportionally smaller corner.
    const float width = glm::length(corners[3] - corners[0]);
    const float height = glm::length(corners[1] - corners[0]);
    const float pixels = region.borderTexels * spriteBorderScale;
    const float texShare = region.borderTexels / SpriteAtlas::kCell;
    // With a 40 texel border, border scale 1 and a 60 by 200 rectangle, fit is min(1, 30/40,
    // 100/40) = 0.75. The corners become 30 pixels, so bs is 0.5 and bt is 0.15.
    const float fit =
        std::min({1.f, width > 0 ? width * 0.5f / pixels : 0.f, height > 0 ? height * 0.5f / pixels : 0.f});
    const float bs = width > 0 ? pixels * fit / width : 0.5f;
    const float bt = height > 0 ? pixels * fit / height : 0.5f;
    // Shrinks by the same fit as the on-screen border, so a corner keeps its texels per pixel and
    // its curve is not squashed.
    const float bx = texShare * fit;
    const float sEdges[4] = {0, bs, 1 - bs, 1}, tEdges[4] = {0, bt, 1 - bt, 1};
    const float aEdges[4] = {0, bx, 1 - bx, 1};
    std::vector<LocalQuad> quads;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Strips without extent are dropped, such as the middle column when two shrunken
            // borders meet at s = 0.5.
            if (sEdges[i + 1] <= sEdges[i] || tEdges[j + 1] <= tEdges[j])
                continue;
            quads.push_back({{sEdges[i], sEdges[i + 1]},
                             {tEdges[j], tEdges[j + 1]},
                             {aEdges[i], aEdges[i + 1]},
                             {aEdges[j], aEdges[j + 1]}});
        }
    return quads;
}

void UiPainter::EmitQuads(const Vec2 corners[4], Vec4 color, Sprite sprite, Vec4 uvRect, FillMode fill,
                          float fillAmount) {
    if (Invisible(color) || (fill == FillMode::Horizontal && fillAmount <= 0))
        return;
    const SpriteRegion& region = SpriteAtlas::Get().Region(sprite);
    // Taken by value because a horizontal fill trims the piece below.
    for (LocalQuad quad : SliceQuads(corners, sprite)) {
        if (fill == FillMode::Horizontal) {
            if (quad.s.x >= fillAmount)
                continue;
            if (quad.s.y > fillAmount) {
                // The sprite span is cut by the same share as the rectangle span, so the image is
                // cropped, not squeezed. Filling to 0.5 over s 0.2 to 0.8 and a 0.3 to 0.7 gives a
                // share of 0.5 and ends a at 0.5.
                const float share = (fillAmount - quad.s.x) / (quad.s.y - quad.s.x);
                quad.a.y = quad.a.x + (quad.a.y - quad.a.x) * share;
                quad.s.y = fillAmount;
            }
        }
        const Vec2 p00 = Bilinear(corners, quad.s.x, quad.t.x), p01 = Bilinear(corners, quad.s.x, quad.t.y);
        const Vec2 p11 = Bilinear(corners, quad.s.y, quad.t.y), p10 = Bilinear(corners, quad.s.y, quad.t.x);
        const Vec2 uv00 = SpriteUv(region, uvRect, {quad.a.x, quad.b.x});
        const Vec2 uv01 = SpriteUv(region, uvRect, {quad.a.x, quad.b.y});
        const Vec2 uv11 = SpriteUv(region, uvRect, {quad.a.y, quad.b.y});
        const Vec2 uv10 = SpriteUv(region, uvRect, {quad.a.y, quad.b.x});
        OpenRange();
        EmitVertex(p00, uv00, color, UiPage::Sprites);
        EmitVertex(p01, uv01, color, UiPage::Sprites);
        EmitVertex(p11, uv11, color, UiPage::Sprites);
        EmitVertex(p00, uv00, color, UiPage::Sprites);
        EmitVertex(p11, uv11, color, UiPage::Sprites);
        EmitVertex(p10, uv10, color, UiPage::Sprites);
    }
}

// Draws the pie as a fan of separate triangles around the centre. The sprite is stretched over the
// whole rectangle here, without nine-slicing.
void UiPainter::EmitRadial(const Vec2 corners[4], Vec4 color, Sprite sprite, Vec4 uvRect, float fillAmount) {
    if (Invisible(color) || fillAmount <= 0)
        return;
    const SpriteRegion& region = SpriteAtlas::Get().Region(sprite);
    // Angles from the top, clockwise; the square's corners are always vertices so that the
    // pie's outline follows the rectangle exactly.
    const float end = fillAmount * 360;
    std::vector<float> angles{0};
    // The strict comparison avoids a doubled angle when the fill ends on a corner. A fill of 0.25
    // ends at 90 and gives 0, 45, 90, so two triangles; a full one gives five.
    for (float corner : {45.f, 135.f, 225.f, 315.f})
        if (corner < end)
            angles.push_back(corner);
    angles.push_back(end);
    auto edgePoint = [](float degrees) {
        const float radians = glm::radians(degrees);
        const Vec2 direction(std::sin(radians), std::cos(radians));
        // Stretches the direction until its larger component is 0.5, which lands on the unit
        // square's edge: 45 degrees reaches (1, 1), 90 degrees reaches (1, 0.5). The clamp below
        // removes rounding overshoot.
        const float reach = 0.5f / std::max(std::abs(direction.x), std::abs(direction.y));
        return glm::clamp(Vec2(0.5f) + direction * reach, Vec2(0), Vec2(1));
    };
    const Vec2 centre(0.5f);
    OpenRange();
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        if (angles[i + 1] <= angles[i])
            continue;
        for (const Vec2 local : {centre, edgePoint(angles[i]), edgePoint(angles[i + 1])})
            EmitVertex(Bilinear(corners, local.x, local.y), SpriteUv(region, uvRect, local), color, UiPage::Sprites);
    }
}

// Lays the text out in pixels, then places each glyph along the rectangle's own unit axes, so text
// follows its rotation.
void UiPainter::DrawText(const Vec2 corners[4], std::string_view text, float fontSize, Vec4 color,
                         TextAlignment alignment, bool wrap) {
    if (text.empty() || fontSize <= 0 || Invisible(color))
        return;
    const Vec2 xAxis = corners[3] - corners[0], yAxis = corners[1] - corners[0];
    const float width = glm::length(xAxis), height = glm::length(yAxis);
    // A side of zero length has no direction, so a default axis avoids dividing by zero.
    const Vec2 ex = width > 0 ? xAxis / width : Vec2(1, 0);
    const Vec2 ey = height > 0 ? yAxis / height : Vec2(0, 1);
    const TextLayout layout = font->LayoutText(text, fontSize, wrap ? width : 0, alignment);
    // Without wrapping the block may be wider than the rectangle; alignment still holds.
    const float left = wrap ? 0 : (width - layout.size.x) * HorizontalFactor(alignment);
    // The block's top edge, measured up from corners[0]: a 20 high block centred in a height of
    // 100 gets 60.
    const float top = height - (height - layout.size.y) * VerticalFactor(alignment);
    auto place = [&](Vec2 local) { return corners[0] + ex * (left + local.x) + ey * (top + local.y); };

    OpenRange();
    for (const LaidOutGlyph& glyph : layout.glyphs) {
        if (glyph.max.x <= glyph.min.x || glyph.max.y <= glyph.min.y)
            continue;
        const Vec2 p00 = place(glyph.min), p01 = place({glyph.min.x, glyph.max.y});
        const Vec2 p11 = place(glyph.max), p10 = place({glyph.max.x, glyph.min.y});
        const Vec2 uv01 = glyph.uvMin, uv10 = glyph.uvMax;
        // A glyph's uvMin belongs to its top-left corner p01 and uvMax to its bottom-right p10;
        // the other two corners mix them.
        const Vec2 uv00{uv01.x, uv10.y}, uv11{uv10.x, uv01.y};
        EmitVertex(p00, uv00, color, UiPage::Font);
        EmitVertex(p01, uv01, color, UiPage::Font);
        EmitVertex(p11, uv11, color, UiPage::Font);
        EmitVertex(p00, uv00, color, UiPage::Font);
        EmitVertex(p11, uv11, color, UiPage::Font);
        EmitVertex(p10, uv10, color, UiPage::Font);
    }
}

void UiPainter::DrawText(UiRect rect, float rotationDegrees, std::string_view text, float fontSize, Vec4 color,
                         TextAlignment alignment, bool wrap) {
    Vec2 corners[4];
    RectCorners(rect, rotationDegrees, corners);
    DrawText(corners, text, fontSize, color, alignment, wrap);
}

// Stores the intersection with the enclosing clip, so the top entry alone describes the whole
// nesting.
void UiPainter::PushClipRect(UiRect rect) {
    if (!clipStack.empty()) {
        rect.min = glm::max(rect.min, clipStack.back().min);
        // Keeps max from falling below min when the two do not overlap: 120 to 150 inside 0 to 100
        // becomes the empty span 120 to 120.
        rect.max = glm::max(glm::min(rect.max, clipStack.back().max), rect.min);
    }
    clipStack.push_back(rect);
}

void UiPainter::PopClipRect() {
    if (clipStack.empty())
        return;  // unbalanced pops are harmless: nothing is clipped any more
    clipStack.pop_back();
}

// Makes the last range match the current clip, reusing it when nothing changed. It must run before
// EmitVertex, which counts into the last range and needs one to exist.
void UiPainter::OpenRange() {
    const bool clipped = !clipStack.empty();
    const UiRect clip = clipped ? clipStack.back() : UiRect{};
    if (!ranges.empty()) {
        const UiDrawRange& last = ranges.back();
        const bool same =
            last.clipped == clipped && (!clipped || (last.clip.min == clip.min && last.clip.max == clip.max));
        if (same)
            return;
    }
    UiDrawRange range;
    range.firstVertex = static_cast<std::uint32_t>(vertices.size());
    range.clipped = clipped;
    // Copied into the range, so later pushes and pops leave vertices already emitted with their
    // own clip.
    range.clip = clip;
    ranges.push_back(range);
}

// The page travels with each vertex, so sprites and text can share a range; only a clip change
// starts a new one.
void UiPainter::EmitVertex(Vec2 position, Vec2 uv, Vec4 color, UiPage page) {
    vertices.push_back({position, uv, color, static_cast<float>(page)});
    ++ranges.back().vertexCount;
}

}  // namespace engine

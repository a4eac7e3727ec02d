// Draws 2D in window pixels (origin bottom-left, y up) by building one vertex list on the CPU:
// sprites, fills and text. The GL renderer uploads the list once per frame; headless runs and
// tests simply look at it or drop it, so UI code runs the same everywhere.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextAlignment.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class Font;

struct UiRect {
    Vec2 min{0}, max{0};  // window pixels, y up
    Vec2 size() const { return max - min; }
    bool Contains(Vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y; }
};

enum class FillMode {
    None,
    Horizontal,  // shows the left fillAmount of the image
    Radial360,   // a pie from the top, clockwise, fillAmount of a full turn
};

enum class UiPage : std::uint8_t { Sprites = 0, Font = 1 };

struct UiVertex {
    Vec2 position;  // window pixels
    Vec2 uv;        // in the page's atlas
    Vec4 color;
    float page;  // UiPage as a float, read by the shader
};

// Consecutive triangles that share one clip rectangle.
struct UiDrawRange {
    std::uint32_t firstVertex = 0;
    std::uint32_t vertexCount = 0;
    bool clipped = false;
    UiRect clip;
};

class UiPainter {
public:
    explicit UiPainter(Vec2 screenSize = {540, 960});

    // Starts a new frame: drops the previous vertices.
    void Begin(Vec2 screenSize);
    Vec2 ScreenSize() const { return screen; }

    // Sliced sprites (rounded rectangle, soft shadow) keep their corners at
    // borderTexels × spriteBorderScale pixels. The UI sets it from its canvas scale.
    float spriteBorderScale = 0.5f;

    // A colour of alpha 0 draws nothing: no vertices, no pixels blended.
    // corners: bottom-left, top-left, top-right, bottom-right (a rotated or skewed rectangle is
    // fine). uvRect (x, y, width, height) picks a part of the sprite, y up, whole = (0, 0, 1, 1).
    void DrawQuad(const Vec2 corners[4], Vec4 color, Sprite sprite = Sprite::Rectangle, Vec4 uvRect = {0, 0, 1, 1});
    // fillAmount is clamped to [0, 1]; 0 draws nothing.
    void DrawImage(const Vec2 corners[4], Vec4 color, Sprite sprite, FillMode fill = FillMode::None,
                   float fillAmount = 1);
    // Text inside the rectangle given by its corners: fontSize in pixels, lines wrap at the
    // rectangle's width when `wrap` is set, the block is placed by `alignment`.
    void DrawText(const Vec2 corners[4], std::string_view text, float fontSize, Vec4 color,
                  TextAlignment alignment = TextAlignment::UpperLeft, bool wrap = true);
    // The same for an axis-aligned rectangle turned by rotationDegrees (counter-clockwise)
    // about its centre.
    void DrawText(UiRect rect, float rotationDegrees, std::string_view text, float fontSize, Vec4 color,
                  TextAlignment alignment = TextAlignment::UpperLeft, bool wrap = true);

    // Later drawing shows only inside `rect` (intersected with the current clip) until the
    // matching PopClipRect.
    void PushClipRect(UiRect rect);
    void PopClipRect();

    const std::vector<UiVertex>& Vertices() const { return vertices; }
    const std::vector<UiDrawRange>& Ranges() const { return ranges; }
    const Font& TextFont() const { return *font; }

    // The corners of `rect` turned by rotationDegrees about its centre, in DrawQuad's order.
    static void RectCorners(UiRect rect, float rotationDegrees, Vec2 out[4]);

private:
    struct LocalQuad {
        Vec2 s, t;  // range in the rectangle's own 0..1 coordinates
        Vec2 a, b;  // matching range in the sprite's 0..1 coordinates (y up)
    };
    void EmitQuads(const Vec2 corners[4], Vec4 color, Sprite sprite, Vec4 uvRect, FillMode fill, float fillAmount);
    void EmitRadial(const Vec2 corners[4], Vec4 color, Sprite sprite, Vec4 uvRect, float fillAmount);
    void EmitVertex(Vec2 position, Vec2 uv, Vec4 color, UiPage page);
    void OpenRange();
    std::vector<LocalQuad> SliceQuads(const Vec2 corners[4], Sprite sprite) const;

    Vec2 screen;
    const Font* font;
    std::vector<UiVertex> vertices;
    std::vector<UiDrawRange> ranges;
    std::vector<UiRect> clipStack;
};

}  // namespace engine

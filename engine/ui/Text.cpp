// Text drawing through the UI painter, and the caret position for input fields.
#include "engine/ui/Text.h"

#include "engine/render/Font.h"
#include "engine/render/UiPainter.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

void Text::Draw(UiPainter& painter, const UiDrawContext& context) {
    const std::array<Vec2, 4> corners = ScreenCorners();
    const float width = rectTransform().rect().width();
    // The painter lays text out in pixels: the font size scales with the rectangle on screen.
    const float pixelsPerUnit = width > 0 ? glm::length(corners[3] - corners[0]) / width : context.pixelsPerUnit;
    const Vec4 drawn = DrawColor(context.alpha);
    painter.DrawText(corners.data(), content, fontSize * pixelsPerUnit, drawn, alignment, wrap);
    if (!showCaret)
        return;
    Vec2 bottom, top;
    CaretLine(bottom, top);
    const Vec2 xAxis = width > 0 ? (corners[3] - corners[0]) / width : Vec2(pixelsPerUnit, 0);
    const float height = rectTransform().rect().height();
    const Vec2 yAxis = height > 0 ? (corners[1] - corners[0]) / height : Vec2(0, pixelsPerUnit);
    const Rect own = rectTransform().rect();
    const auto toScreen = [&](Vec2 local) {
        return corners[0] + xAxis * (local.x - own.min.x) + yAxis * (local.y - own.min.y);
    };
    const float halfWidth = std::max(fontSize * 0.04f, 1.5f / std::max(pixelsPerUnit, 1e-3f));
    const Vec2 caret[4] = {toScreen(bottom - Vec2(halfWidth, 0)), toScreen(top - Vec2(halfWidth, 0)),
                           toScreen(top + Vec2(halfWidth, 0)), toScreen(bottom + Vec2(halfWidth, 0))};
    painter.DrawQuad(caret, drawn);
}

void Text::CaretLine(Vec2& bottom, Vec2& top) const {
    const Rect own = rectTransform().rect();
    const Font& font = Font::Default();
    const TextLayout layout = font.LayoutText(content, fontSize, wrap ? own.width() : 0, alignment);
    // The same placement as the painter's: the block inside the rectangle by the alignment.
    const float left = own.min.x + (wrap ? 0 : (own.width() - layout.size.x) * HorizontalFactor(alignment));
    const float blockTop = own.max.y - (own.height() - layout.size.y) * VerticalFactor(alignment);
    const TextLine& line = layout.lines.back();
    float x = line.offsetX;
    if (line.glyphCount > 0) {
        const LaidOutGlyph& last = layout.glyphs[line.firstGlyph + line.glyphCount - 1];
        x = last.penX + last.advance;  // penX already holds the line's alignment offset
    }
    const float lineTop = line.baseline + layout.ascent;
    bottom = {left + x, blockTop + lineTop - layout.lineHeight};
    top = {left + x, blockTop + lineTop};
}

Vec2 Text::CaretBottom() const {
    Vec2 bottom, top;
    CaretLine(bottom, top);
    return bottom;
}

Vec2 Text::CaretTop() const {
    Vec2 bottom, top;
    CaretLine(bottom, top);
    return top;
}

}  // namespace engine

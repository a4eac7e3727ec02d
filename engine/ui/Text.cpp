// Text drawing through the UI painter, and the caret position for input fields.
#include "engine/ui/Text.h"

#include "engine/render/Font.h"
#include "engine/render/UiPainter.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {
namespace {

constexpr const char* kEllipsis = "\u2026";

// Drops the last UTF-8 character of `text`.
void PopCharacter(std::string& text) {
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text.back());
        text.pop_back();
        // Continuation bytes have the form 10xxxxxx, so bytes are dropped up to and including the
        // lead byte: for C3 A9 both go.
        if ((byte & 0xC0) != 0x80)
            return;
    }
}

}  // namespace

// Tries the full size, then smaller sizes, then cutting, and stops at the first that fits. The
// returned reference points into the cache, so a later call with changed inputs rewrites what it
// refers to.
const Text::Shown& Text::shown() const {
    const float width = rectTransform().rect().width();
    const bool fits = fitWidth && !wrap;
    if (!fitStale && fittedOn == fits && fittedSize == fontSize && fittedWidth == width)
        return fitted;
    fitStale = false;
    fittedOn = fits;
    fittedSize = fontSize;
    fittedWidth = width;
    // Also the final answer when fitting is off, the text wraps or the rectangle has no width.
    fitted = {content, fontSize};
    if (!fits || width <= 0)
        return fitted;
    const Font& font = Font::Default();
    const float natural = font.LayoutText(content, fontSize).size.x;
    if (natural <= width)
        return fitted;
    // A size in proportion can still miss by a hair; a few smaller steps settle it.
    const float smallest = fontSize * kSmallestFit;
    // At size 48, a text 400 wide in a width of 300 starts at 36 and steps to 35.28, 34.57 and so
    // on, above the floor of 28.8. A text 600 wide would start at 24, so the loop is skipped and
    // the floor is tried directly.
    for (float size = fontSize * width / natural; size > smallest; size *= 0.98f) {
        fitted.fontSize = size;
        if (font.LayoutText(content, size).size.x <= width)
            return fitted;
    }
    fitted.fontSize = smallest;
    if (font.LayoutText(content, smallest).size.x <= width)
        return fitted;
    std::string cut = content;
    // At least one character goes before the ellipsis is added. The loop also ends once nothing
    // but the ellipsis is left, even if that is still too wide.
    do {
        PopCharacter(cut);
        fitted.text = cut + kEllipsis;
    } while (!cut.empty() && font.LayoutText(fitted.text, fitted.fontSize).size.x > width);
    return fitted;
}

void Text::Draw(UiPainter& painter, const UiDrawContext& context) {
    const std::array<Vec2, 4> corners = ScreenCorners();
    const float width = rectTransform().rect().width();
    // The painter lays text out in pixels: the font size scales with the rectangle on screen.
    const float pixelsPerUnit = width > 0 ? glm::length(corners[3] - corners[0]) / width : context.pixelsPerUnit;
    const Vec4 drawn = DrawColor(context.alpha);
    // Stays valid through CaretLine below, whose own call to shown() finds the same inputs and
    // returns the cached fit.
    const Shown& drawnText = shown();
    painter.DrawText(corners.data(), drawnText.text, drawnText.fontSize * pixelsPerUnit, drawn, alignment, wrap);
    if (!showCaret)
        return;
    Vec2 bottom, top;
    CaretLine(bottom, top);
    // Screen vectors for one local unit along the bottom and left edges, so the caret turns and
    // scales with the rectangle.
    const Vec2 xAxis = width > 0 ? (corners[3] - corners[0]) / width : Vec2(pixelsPerUnit, 0);
    const float height = rectTransform().rect().height();
    const Vec2 yAxis = height > 0 ? (corners[1] - corners[0]) / height : Vec2(0, pixelsPerUnit);
    const Rect own = rectTransform().rect();
    const auto toScreen = [&](Vec2 local) {
        return corners[0] + xAxis * (local.x - own.min.x) + yAxis * (local.y - own.min.y);
    };
    // Half the caret is 4% of the font size but at least 1.5 pixels: size 48 gives 1.92 units, yet
    // at 0.5 pixels per unit the minimum of 3 units wins. The inner max avoids dividing by zero.
    const float halfWidth = std::max(drawnText.fontSize * 0.04f, 1.5f / std::max(pixelsPerUnit, 1e-3f));
    const Vec2 caret[4] = {toScreen(bottom - Vec2(halfWidth, 0)), toScreen(top - Vec2(halfWidth, 0)),
                           toScreen(top + Vec2(halfWidth, 0)), toScreen(bottom + Vec2(halfWidth, 0))};
    painter.DrawQuad(caret, drawn);
}

void Text::CaretLine(Vec2& bottom, Vec2& top) const {
    const Rect own = rectTransform().rect();
    const Font& font = Font::Default();
    const Shown& drawnText = shown();
    // Must lay out the fitted text and size, as drawn, or the caret would drift from the last
    // glyph.
    const TextLayout layout = font.LayoutText(drawnText.text, drawnText.fontSize, wrap ? own.width() : 0, alignment);
    // The same placement as the painter's: the block inside the rectangle by the alignment.
    const float left = own.min.x + (wrap ? 0 : (own.width() - layout.size.x) * HorizontalFactor(alignment));
    // With y up, a factor of 0 puts the block's top at the rectangle's top, and 1 puts its bottom
    // at the rectangle's bottom.
    const float blockTop = own.max.y - (own.height() - layout.size.y) * VerticalFactor(alignment);
    // Needs a layout with at least one line, for empty text as well; a line without glyphs leaves
    // the caret at the line's own offset.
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

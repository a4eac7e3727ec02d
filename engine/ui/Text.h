// A UI text: UTF-8 (Latin, Cyrillic, punctuation) in DejaVu Sans, placed in its rectangle by an
// alignment and wrapped at the rectangle's width; characters the font lacks show as a box.
#pragma once

#include "engine/render/TextAlignment.h"
#include "engine/ui/Graphic.h"

#include <string>
#include <string_view>

namespace engine {

class Text : public Graphic {
public:
    float fontSize = 48;  // canvas units (the reference screen is 1080 wide), > 0
    TextAlignment alignment = TextAlignment::UpperLeft;
    bool wrap = true;        // break lines at the rectangle's width; off: one long line
    bool showCaret = false;  // a text cursor after the last character (input fields)

    const std::string& text() const { return content; }
    void text(std::string_view value) { content = std::string(value); }

    // Where the caret stands: the end of the laid-out text, in the rectangle's local units
    // (x of the caret, y of the bottom and top of its line).
    Vec2 CaretBottom() const;
    Vec2 CaretTop() const;

    void Draw(UiPainter& painter, const UiDrawContext& context) override;

    Text() { raycastTarget = false; }

private:
    void CaretLine(Vec2& bottom, Vec2& top) const;

    std::string content;
};

}  // namespace engine

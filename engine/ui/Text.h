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
    // For one line of text from outside (a player's name): when it is wider than the rectangle
    // it is drawn smaller, down to `kSmallestFit` of `fontSize`, and what is still too wide is
    // cut at the end with "…", so it never runs over what stands beside it.
    bool fitWidth = false;
    static constexpr float kSmallestFit = 0.6f;

    const std::string& text() const { return content; }
    void text(std::string_view value) {
        if (content == value)
            return;  // many texts are set every frame to what they already say
        content = std::string(value);
        fitStale = true;
    }

    // What is drawn: the text and its size in canvas units, after `fitWidth`.
    struct Shown {
        std::string text;
        float fontSize = 0;
    };
    const Shown& shown() const;

    // Where the caret stands: the end of the laid-out text, in the rectangle's local units
    // (x of the caret, y of the bottom and top of its line).
    Vec2 CaretBottom() const;
    Vec2 CaretTop() const;

    void Draw(UiPainter& painter, const UiDrawContext& context) override;

    Text() { raycastTarget = false; }

private:
    void CaretLine(Vec2& bottom, Vec2& top) const;

    std::string content;
    // The last fit, kept while the text, its size and its rectangle's width stay the same.
    mutable Shown fitted;
    mutable bool fitStale = true;  // the text changed since
    mutable float fittedSize = -1, fittedWidth = -1;
    mutable bool fittedOn = false;
};

}  // namespace engine

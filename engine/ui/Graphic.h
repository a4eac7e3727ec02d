// Base of everything the UI draws (images, texts): a colour, whether it catches the pointer,
// and the tint a control (a button) lays over it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <array>

namespace engine {

class RectTransform;
class UiPainter;

// What the canvas walk knows when it reaches a graphic.
struct UiDrawContext {
    float alpha = 1;          // product of the canvas groups above
    float pixelsPerUnit = 1;  // the canvas scale
};

class Graphic : public Component {
public:
    Vec4 color{1};
    bool raycastTarget = true;  // catches pointer events (and hides what is under it from them)
    Vec4 tint{1};               // set by the control that uses this graphic, multiplies `color`

    RectTransform& rectTransform() const;
    // Colour as drawn: colour × tint, alpha also × the groups' alpha.
    Vec4 DrawColor(float groupAlpha) const;
    // Window-pixel corners (bottom-left, top-left, top-right, bottom-right) of the rectangle.
    std::array<Vec2, 4> ScreenCorners() const;

    virtual void Draw(UiPainter& painter, const UiDrawContext& context) = 0;
    // Whether the pointer at `screenPoint` (window pixels) is over this graphic.
    virtual bool Raycast(Vec2 screenPoint) const;

protected:
    void Awake() override;
};

}  // namespace engine

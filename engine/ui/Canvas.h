// The root of a screen-space UI, drawn over the 3D view. Its units come from a 1080×1920
// reference: the canvas scales by the smaller of width ÷ 1080 and height ÷ 1920, so the whole
// reference layout always fits the window (on phones taller than 9:16 this matches the width,
// on wider windows the height), and its rectangle covers the window exactly, less the strip the
// UI keeps at the bottom for the platform (an ad banner) unless the canvas covers that strip.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Camera;
class RectTransform;

class Canvas : public Component {
public:
    Vec2 referenceResolution{1080, 1920};  // canvas units the layout is designed for, > 0
    int sortingOrder = 0;                  // higher canvases draw later and get pointers first
    bool coversReservedArea = false;       // lays out over the whole window, reserved strip included

    // Window pixels per canvas unit.
    float scaleFactor() const;
    // The camera pointer events report for this canvas: none for a screen overlay.
    Camera* worldCamera() const { return nullptr; }

    // Puts the canvas rectangle over its part of the window at the current scale.
    void FitScreen();
    // That part in window pixels: x, y of its bottom-left corner, then width and height.
    Vec4 ScreenArea() const;

    RectTransform& rectTransform() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine

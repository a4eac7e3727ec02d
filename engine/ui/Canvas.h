// The root of a screen-space UI, drawn over the 3D view. Its units come from a 1080×1920
// reference: the canvas scales by the smaller of width ÷ 1080 and height ÷ 1920, so the whole
// reference layout always fits the window (on phones taller than 9:16 this matches the width,
// on wider windows the height), and its rectangle covers the window exactly.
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

    // Window pixels per canvas unit.
    float scaleFactor() const;
    // The camera pointer events report for this canvas: none for a screen overlay.
    Camera* worldCamera() const { return nullptr; }

    // Puts the canvas rectangle over the whole window at the current scale.
    void FitScreen();

    RectTransform& rectTransform() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine

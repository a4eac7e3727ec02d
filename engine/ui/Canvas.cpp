// Canvas scaling and registration.
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace engine {

// Fits a canvas to its part of the window and keeps it registered with the UI system while it is
// enabled. Awake adds the RectTransform that the other methods look up; FitScreen then derives
// area and scale from the current window and writes the rectangle and transform.
float Canvas::scaleFactor() const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) {
        Log::Error("Canvas '{}': reference resolution must be positive", gameObject().name);
        return 1;
    }
    const Vec4 area = ScreenArea();
    const float scale = std::min(area.z / referenceResolution.x, area.w / referenceResolution.y);
    // An area with no width or height gives 0, and FitScreen divides by this value.
    return scale > 0 ? scale : 1;
}

Vec4 Canvas::ScreenArea() const {
    const Vec2 screen = UiSystem::ScreenSize();
    // Never more than half the window: the game keeps room to be played in.
    const float reserved = coversReservedArea ? 0 : std::min(UiSystem::ReservedBottom(), screen.y * 0.5f);
    // A strip of 200 in a window 1000 high gives y 200 and height 800; a strip of 700 is cut to
    // 500.
    return {0, reserved, screen.x, screen.y - reserved};
}

RectTransform& Canvas::rectTransform() const {
    RectTransform* own = GetComponent<RectTransform>();
    assert(own && "a canvas gets its RectTransform when it wakes");
    return *own;
}

void Canvas::FitScreen() {
    RectTransform* own = GetComponent<RectTransform>();
    if (!own)
        return;
    const Vec4 area = ScreenArea();
    const float scale = scaleFactor();
    own->anchorMin = own->anchorMax = own->pivot = Vec2{0.5f};
    // With the default reference, a 1920×1080 area has scale 0.5625, so the rectangle is about
    // 3413×1920 units.
    own->sizeDelta = Vec2{area.z, area.w} / scale;
    const Vec3 centre{area.x + area.z * 0.5f, area.y + area.w * 0.5f, 0};
    if (transform().position() != centre)
        transform().position(centre);
    if (transform().localScale() != Vec3(scale, scale, 1))
        transform().localScale({scale, scale, 1});
    if (transform().rotation() != Identity())
        transform().rotation(Identity());
}

void Canvas::Awake() {
    if (!GetComponent<RectTransform>())
        gameObject().AddComponent<RectTransform>();
    UiSystem::Get();
    EventSystem::Get();
}

void Canvas::OnEnable() {
    UiSystem::Get().Register(this);
}

void Canvas::OnDisable() {
    if (UiSystem* ui = UiSystem::Find())
        ui->Unregister(this);
}

}  // namespace engine

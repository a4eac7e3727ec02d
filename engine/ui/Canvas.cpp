// Canvas scaling and registration.
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace engine {

float Canvas::scaleFactor() const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) {
        Log::Error("Canvas '{}': reference resolution must be positive", gameObject().name);
        return 1;
    }
    const Vec2 screen = UiSystem::ScreenSize();
    const float scale = std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
    return scale > 0 ? scale : 1;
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
    const Vec2 screen = UiSystem::ScreenSize();
    const float scale = scaleFactor();
    own->anchorMin = own->anchorMax = own->pivot = Vec2{0.5f};
    own->sizeDelta = screen / scale;
    const Vec3 centre{screen * 0.5f, 0};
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

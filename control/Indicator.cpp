// Screen markers of the tornadoes.
#include "control/Indicator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

// Each frame projects the tracked object to screen pixels and takes one of two paths: in view, the
// marker is set on the point and the arrow is hidden; otherwise the arrow is shown, turned and
// placed by the margins. Start makes the carrier the tracked object. Nothing is updated while the
// object, a main camera or either image is absent.
void Indicator::Start() {
    obj = &gameObject();
}

void Indicator::Update() {
    UpdateIndicator();
}

bool Indicator::IsOnScreen(engine::Vec3 p, float W, float H) {
    return p.z > 0 && p.x > 0 && p.x < W && p.y > 0 && p.y < H;
}

engine::Vec2 Indicator::OffScreenPlace(engine::Vec3 p, float W, float H) {
    // On an 800 x 600 screen, {300, 200} behind the camera mirrors to {-300, -200}, which puts the
    // arrow at {10, 160}.
    const engine::Vec2 q = p.z < 0 ? engine::Vec2(-p.x, -p.y) : engine::Vec2(p.x, p.y);
    float x = q.x < 0 ? kEdgeMargin : (q.x > W ? W - kEdgeMargin : p.x);
    float y = q.y < 0 ? kBottomMargin : (q.y > H ? H - kEdgeMargin : p.y);
    if (p.z < 0) {
        // Where the mirror falls inside the screen the unmirrored coordinate is kept, and that
        // one lies outside it: the arrow is held on the margins so that it stays visible.
        x = std::clamp(x, kEdgeMargin, std::max(kEdgeMargin, W - kEdgeMargin));
        // std::clamp needs its bounds in order; on a screen under 170 pixels high H - kEdgeMargin
        // drops below kBottomMargin, so min and max sort them.
        y = std::clamp(y, std::min(kBottomMargin, H - kEdgeMargin), std::max(kBottomMargin, H - kEdgeMargin));
    }
    return {x, y};
}

float Indicator::ArrowAngle(engine::Vec3 l) {
    // An object straight up, {0, 1}, gives 90; one to the right, {1, 0}, gives 0.
    return 90 - glm::degrees(std::atan2(l.x, l.y));
}

void Indicator::UpdateIndicator() {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera || !obj || !OnScreenSprite || !OffScreenSprite)
        return;
    const engine::Vec3 p = camera->WorldToScreenPoint(obj->transform().position());
    const auto W = static_cast<float>(camera->pixelWidth());
    const auto H = static_cast<float>(camera->pixelHeight());
    if (IsOnScreen(p, W, H)) {
        OffScreenSprite->enabled(false);
        OnScreenSprite->transform().position(p);
        return;
    }
    PlaceOffScreen(*camera, p);
}

void Indicator::PlaceOffScreen(const engine::Camera& camera, engine::Vec3 p) {
    const engine::Vec2 at =
        OffScreenPlace(p, static_cast<float>(camera.pixelWidth()), static_cast<float>(camera.pixelHeight()));
    OffScreenSprite->enabled(true);
    const engine::Vec3 l = camera.transform().InverseTransformPoint(obj->transform().position());
    OffScreenSprite->transform().eulerAngles({0, 0, ArrowAngle(l)});
    OffScreenSprite->transform().position({at.x, at.y, 0});
}

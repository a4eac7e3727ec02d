// Marks a tornado on the screen: a marker over it while it is in view, and an arrow on the
// screen's edge that turns toward it while it is out of view.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class GameObject;
class Image;
}  // namespace engine

class Indicator : public engine::Component {
public:
    engine::Ref<engine::Image> OnScreenSprite;   // drawn over the object while it is on the screen
    engine::Ref<engine::Image> OffScreenSprite;  // drawn on the screen's edge while it is off the screen
    engine::Ref<engine::GameObject> obj;         // the tracked object; the carrier, from start-up on
    engine::Vec3 objectPoolPos{0};               // scene value; nothing reads it

    static constexpr float kEdgeMargin = 10;     // pixels from the left, right and top edges
    static constexpr float kBottomMargin = 160;  // pixels from the bottom edge, above the HUD's bottom row

    // Where the arrow goes for a screen point p (x, y in pixels, z the depth) that is off a
    // W × H screen. A point behind the camera is mirrored to decide the edge; the arrow always
    // ends on the screen's rectangle, however the mirror falls.
    static engine::Vec2 OffScreenPlace(engine::Vec3 p, float W, float H);
    // The arrow's turn in degrees for the object at camera-local l.
    static float ArrowAngle(engine::Vec3 l);
    static bool IsOnScreen(engine::Vec3 p, float W, float H);

    void UpdateIndicator();

protected:
    void Start() override;
    void Update() override;
    // After the camera has followed in this frame.
    int ExecutionOrder() const override { return 60; }

private:
    void PlaceOffScreen(const engine::Camera& camera, engine::Vec3 p);
};

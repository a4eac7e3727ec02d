// The on-screen joystick: a press places the background under the finger, a drag measures the
// finger against the background's rectangle, a release centres the stick. Where the stick gives
// nothing on an axis, the named input axes ("Horizontal", "Vertical") steer instead.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class Image;
}

class JoysticController : public engine::Component,
                          public engine::IPointerDownHandler,
                          public engine::IDragHandler,
                          public engine::IPointerUpHandler {
public:
    static inline engine::Ref<JoysticController> Instance;

    engine::Ref<engine::Image> ImgBg;  // the joystick's background
    engine::Vec3 inputVector{0};       // x horizontal, z vertical, length <= 1

    engine::Vec3 InputVector() const { return inputVector; }
    float Horizontal() const;
    float Vertical() const;

    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnDrag(const engine::PointerEventData& eventData) override;
    void OnPointerUp(const engine::PointerEventData& eventData) override;

protected:
    void Start() override;
};

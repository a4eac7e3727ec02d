// A pressable control: clicks (press and release on it) run onClick while it is interactable;
// its target graphic is tinted for the normal, pressed and disabled states.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Button : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    Event<> onClick;
    // Raised for a click on any button, before that button's own listeners (a click sound).
    static inline Event<> anyClick;
    Ref<Graphic> targetGraphic;  // tinted; the object's own graphic when left empty
    Vec4 normalColor{1};
    Vec4 pressedColor{0.78f, 0.78f, 0.78f, 1};
    Vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool interactable() const { return interactableFlag; }
    void interactable(bool value);
    // Interactable, active and enabled, and no canvas group above forbids it.
    bool IsInteractable() const;
    bool IsPressed() const { return pressed; }

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;
    void OnPointerClick(const PointerEventData& eventData) override;

protected:
    void Awake() override;
    void OnDisable() override;
    void Update() override;

private:
    void ApplyTint();

    bool interactableFlag = true;
    bool pressed = false;
};

}  // namespace engine

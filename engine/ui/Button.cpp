// Button states and clicks.
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

// Keeps a pressed flag from the pointer events and works out the graphic's tint from that flag and
// the interactable state. Events and state changes retint at once, and the per-frame update
// catches the rest.
void Button::Awake() {
    ApplyTint();
}

void Button::interactable(bool value) {
    interactableFlag = value;
    if (!value)
        pressed = false;
    ApplyTint();
}

bool Button::IsInteractable() const {
    return interactableFlag && isActiveAndEnabled() && CanvasGroup::InteractableAt(gameObject());
}

void Button::OnPointerDown(const PointerEventData&) {
    pressed = IsInteractable();
    ApplyTint();
}

void Button::OnPointerUp(const PointerEventData&) {
    pressed = false;
    ApplyTint();
}

void Button::OnPointerClick(const PointerEventData&) {
    // Checked again here because the button may have been locked since the press.
    if (!IsInteractable())
        return;
    anyClick.Invoke();
    onClick.Invoke();
}

void Button::OnDisable() {
    pressed = false;
    ApplyTint();
}

void Button::Update() {
    ApplyTint();
}  // a canvas group above may have changed

void Button::ApplyTint() {
    if (!targetGraphic)  // also when the graphic was added after the button
        targetGraphic = Ref<Graphic>(GetComponent<Graphic>());
    Graphic* graphic = targetGraphic.Get();
    if (!graphic)
        return;
    // Unlike IsInteractable, this ignores whether the component is active and enabled, so
    // switching the button off does not by itself give it the disabled colour.
    const bool usable = interactableFlag && CanvasGroup::InteractableAt(gameObject());
    graphic->tint = !usable ? disabledColor : pressed ? pressedColor : normalColor;
}

}  // namespace engine

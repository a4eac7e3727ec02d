// Delivers the pointer to the UI: each press goes to the topmost graphic under the pointer that
// catches rays, then up its parents to the first component that handles the event. One pointer
// at a time (mouse or touch, SDL's duplicates already removed by the input). A release is sent
// to the element that took the press; a click only when the release lands on that element too.
// A drag begins once the pointer has moved dragThreshold pixels from the press; if another
// element takes the drag, the press is released and no click follows. Also keeps the selected
// element (the one an input field is typed into).
#pragma once

#include "engine/core/FrameSystem.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/PointerSample.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class GameObject;

class EventSystem : public FrameSystem {
public:
    float dragThreshold = 10;  // window pixels, >= 0

    // The application's event system, added on first use (outside the frame systems' hooks).
    static EventSystem& Get();
    static EventSystem* Find();

    void DispatchPointerEvents() override;
    // Deselects the selected element, so that an input field being typed into ends its edit
    // (and its listeners keep the text) while the scene and they still live.
    void BeforeScenesUnload() override;
    // One pointer step, as DispatchPointerEvents feeds them.
    void Process(const PointerSample& sample);

    // The topmost element under `screenPoint` that catches the pointer, or nullptr.
    GameObject* RaycastTopmost(Vec2 screenPoint) const;
    bool IsPointerDown() const { return pressed; }

    GameObject* currentSelectedGameObject() const { return selected.Get(); }
    // Deselects the previous element (it is told) and selects `object` (nullptr: none).
    void SetSelectedGameObject(GameObject* object);

private:
    void Press(const PointerSample& sample);
    void Move(const PointerSample& sample);
    void Release(const PointerSample& sample);
    void Track(Vec2 position);

    PointerEventData data;
    bool pressed = false;
    bool eligibleForClick = false;
    Ref<GameObject> selected;
};

}  // namespace engine

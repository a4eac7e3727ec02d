// Pointer dispatch to UI handlers.
#include "engine/ui/EventSystem.h"

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <memory>

namespace engine {
namespace {

// The first live handler of kind H on `object` or above it; `owner` gets its object.
template <typename H>
H* FindHandler(GameObject* object, GameObject** owner = nullptr) {
    // The nearest object wins, and a null `object` makes the walk empty, so callers can pass a
    // missed raycast straight in.
    for (Transform* at = object ? &object->transform() : nullptr; at; at = at->parent()) {
        GameObject& candidate = at->gameObject();
        // Only this object is passed over: its parent may still be active and hold a handler.
        if (!candidate.activeInHierarchy())
            continue;
        for (const auto& component : candidate.Components())
            if (auto* handler = dynamic_cast<H*>(component.get()); handler && component->isActiveAndEnabled()) {
                if (owner)
                    *owner = &candidate;
                return handler;
            }
    }
    return nullptr;
}

template <typename H>
GameObject* HandlerObject(GameObject* object) {
    GameObject* owner = nullptr;
    FindHandler<H>(object, &owner);
    return owner;
}

// The handler of kind H on exactly `object`, if it still lives and is active.
template <typename H>
H* HandlerOn(const Ref<GameObject>& object) {
    GameObject* target = object.Get();
    if (!target)
        return nullptr;
    GameObject* owner = nullptr;
    H* handler = FindHandler<H>(target, &owner);
    // The search climbs, so another owner means the target itself has no live handler now;
    // returning that one would send the event to an ancestor that never took the press or
    // selection.
    return owner == target ? handler : nullptr;
}

}  // namespace

EventSystem& EventSystem::Get() {
    Application& application = Application::Get();
    if (auto* existing = application.GetSystem<EventSystem>())
        return *existing;
    // Dispatch reads samples from the input system and raycasts through the UI system, so both are
    // brought up before this one is added.
    InputSystem::Get();
    UiSystem::Get();
    return static_cast<EventSystem&>(application.AddSystem(std::make_unique<EventSystem>()));
}

EventSystem* EventSystem::Find() {
    return Application::Exists() ? Application::Get().GetSystem<EventSystem>() : nullptr;
}

void EventSystem::BeforeScenesUnload() {
    // Goes through the normal deselect path, so the selected element still gets its OnDeselect
    // before the reference is cleared.
    if (selected)
        SetSelectedGameObject(nullptr);
}

void EventSystem::DispatchPointerEvents() {
    const InputSystem* input = Application::Get().GetSystem<InputSystem>();
    if (!input)
        return;
    const std::vector<PointerSample> samples = input->PointerSamples();
    if (samples.empty())
        return;
    // Laid out once, ahead of the first sample, because every sample processed below raycasts
    // against the graphics.
    if (UiSystem* ui = UiSystem::Find())
        ui->LayoutAll();
    for (size_t i = 0; i < samples.size(); ++i) {
        // Several moves in one frame: the UI needs only where the pointer ended up.
        const bool supersededMove = samples[i].phase == PointerPhase::Move && i + 1 < samples.size() &&
                                    samples[i + 1].phase == PointerPhase::Move;
        // Down, Move, Move, Up processes the first, third and fourth samples. No distance is lost,
        // since Track measures the delta from the last processed position.
        if (!supersededMove)
            Process(samples[i]);
    }
}

void EventSystem::Process(const PointerSample& sample) {
    switch (sample.phase) {
        case PointerPhase::Down:
            Press(sample);
            break;
        case PointerPhase::Move:
            Move(sample);
            break;
        case PointerPhase::Up:
            Release(sample);
            break;
    }
}

GameObject* EventSystem::RaycastTopmost(Vec2 screenPoint) const {
    const UiSystem* ui = UiSystem::Find();
    if (!ui)
        return nullptr;
    GameObject* topmost = nullptr;
    // The walk cannot stop at the first match, as a later one replaces it. A hit needs no handler:
    // a plain graphic that is a raycast target still covers what lies below it.
    ui->ForEachGraphic([&](Graphic& graphic, const UiWalkState& state) {
        if (graphic.raycastTarget && state.blocksRaycasts && graphic.Raycast(screenPoint))
            topmost = &graphic.gameObject();  // later in the walk = drawn on top
    });
    return topmost;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    if (selected.Get() == object)
        return;
    // The old element is told while `selected` still names it, the new one after the change.
    // Either call is skipped if its object has no live handler.
    if (auto* previous = HandlerOn<IDeselectHandler>(selected))
        previous->OnDeselect();
    selected = Ref<GameObject>(object);
    if (auto* next = HandlerOn<ISelectHandler>(selected))
        next->OnSelect();
}

void EventSystem::Track(Vec2 position) {
    // The delta must be taken before the old position is overwritten.
    data.delta = position - data.position;
    data.position = position;
    data.pointerCurrent = Ref<GameObject>(RaycastTopmost(position));
}

void EventSystem::Press(const PointerSample& sample) {
    // Runs the whole release path at the last known position, so the old press can still get its
    // up, click and end-drag events before `data` is reset.
    if (pressed)  // a press whose release was lost: finish it first
        Release({PointerPhase::Up, data.position, data.source});
    data = PointerEventData{};
    data.position = data.pressPosition = sample.position;
    data.source = sample.source;
    GameObject* hit = RaycastTopmost(sample.position);
    data.pointerCurrent = Ref<GameObject>(hit);
    // A raycast returns only objects that own a graphic, so the component lookup on a hit cannot
    // come back null.
    if (hit)
        if (const Canvas* canvas = hit->GetComponent<Graphic>()->rectTransform().canvas())
            data.pressEventCamera = canvas->worldCamera();
    pressed = true;
    eligibleForClick = true;

    // A press on empty space, or on something with no select handler at or above it, clears the
    // selection.
    SetSelectedGameObject(HandlerObject<ISelectHandler>(hit));
    GameObject* pressTarget = nullptr;
    if (auto* handler = FindHandler<IPointerDownHandler>(hit, &pressTarget)) {
        data.pointerPress = Ref<GameObject>(pressTarget);
        handler->OnPointerDown(data);
    } else {
        // An element that handles only clicks still becomes the press target, since Release clicks
        // nothing else.
        data.pointerPress = Ref<GameObject>(HandlerObject<IPointerClickHandler>(hit));
    }
    // The drag handler alone picks the drag target; begin and end handlers are called only if they
    // sit on that same object.
    data.pointerDrag = Ref<GameObject>(HandlerObject<IDragHandler>(hit));
}

void EventSystem::Move(const PointerSample& sample) {
    if (!pressed)
        return;
    Track(sample.position);
    if (!data.pointerDrag)
        return;
    // Measured from the press point, not the previous move, so small steps add up to a drag. Once
    // begun, it goes on even if the pointer comes back within the threshold.
    if (!data.dragging && glm::length(sample.position - data.pressPosition) >= dragThreshold) {
        data.dragging = true;
        if (auto* begin = HandlerOn<IBeginDragHandler>(data.pointerDrag))
            begin->OnBeginDrag(data);
        // When the drag belongs to another object, such as a list around a button, the pressed
        // element gets its up event now and loses the click. When both are the same object, the
        // press stays and a click can still follow the drag.
        if (data.pointerPress && data.pointerPress != data.pointerDrag) {
            if (auto* up = HandlerOn<IPointerUpHandler>(data.pointerPress))
                up->OnPointerUp(data);
            eligibleForClick = false;
            data.pointerPress.Reset();
        }
    }
    if (data.dragging)
        if (auto* drag = HandlerOn<IDragHandler>(data.pointerDrag))
            drag->OnDrag(data);
}

void EventSystem::Release(const PointerSample& sample) {
    if (!pressed)
        return;
    // Tracked first so that the handlers and the click test below see where the pointer was let
    // go.
    Track(sample.position);
    pressed = false;
    if (data.pointerPress) {
        if (auto* up = HandlerOn<IPointerUpHandler>(data.pointerPress))
            up->OnPointerUp(data);
        // Searched from what is under the pointer now, so pressing a button's label and releasing
        // on its icon still clicks the button. It comes after OnPointerUp, so a target deactivated
        // there gets no click.
        GameObject* clickTarget = HandlerObject<IPointerClickHandler>(data.pointerCurrent.Get());
        if (eligibleForClick && clickTarget && clickTarget == data.pointerPress.Get())
            if (auto* click = HandlerOn<IPointerClickHandler>(data.pointerPress))
                click->OnPointerClick(data);
    }
    // The drag ends last, after any up and click, while `pointerDrag` still names its target.
    if (data.dragging)
        if (auto* end = HandlerOn<IEndDragHandler>(data.pointerDrag))
            end->OnEndDrag(data);
    data.dragging = false;
    data.pointerPress.Reset();
    data.pointerDrag.Reset();
}

}  // namespace engine

// What a UI element is told about the pointer when it is pressed, dragged or released.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/PointerSample.h"

namespace engine {

class Camera;
class GameObject;

struct PointerEventData {
    Vec2 position{0};       // window pixels, origin bottom-left, y up
    Vec2 delta{0};          // movement since the previous pointer event
    Vec2 pressPosition{0};  // where the press began
    // The camera of the canvas the press hit: nullptr for a screen-overlay canvas.
    Camera* pressEventCamera = nullptr;
    PointerSource source = PointerSource::Mouse;
    bool dragging = false;           // moved past the drag threshold since the press
    Ref<GameObject> pointerPress;    // the element that took the press
    Ref<GameObject> pointerDrag;     // the element that takes the drag
    Ref<GameObject> pointerCurrent;  // the topmost element under the pointer now
};

}  // namespace engine

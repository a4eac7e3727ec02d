// The small interfaces a component implements to receive pointer and selection events. The
// event system finds them on the topmost element under the pointer or its parents.
#pragma once

namespace engine {

struct PointerEventData;

class IPointerDownHandler {
public:
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;

protected:
    ~IPointerDownHandler() = default;
};

// Sent to the element that took the press, wherever the pointer is released.
class IPointerUpHandler {
public:
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;

protected:
    ~IPointerUpHandler() = default;
};

// Sent when the pointer is pressed and released on the same element.
class IPointerClickHandler {
public:
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;

protected:
    ~IPointerClickHandler() = default;
};

class IBeginDragHandler {
public:
    virtual void OnBeginDrag(const PointerEventData& eventData) = 0;

protected:
    ~IBeginDragHandler() = default;
};

// Every pointer movement once the drag has begun.
class IDragHandler {
public:
    virtual void OnDrag(const PointerEventData& eventData) = 0;

protected:
    ~IDragHandler() = default;
};

class IEndDragHandler {
public:
    virtual void OnEndDrag(const PointerEventData& eventData) = 0;

protected:
    ~IEndDragHandler() = default;
};

// The element became the selected one (a press landed on it).
class ISelectHandler {
public:
    virtual void OnSelect() = 0;

protected:
    ~ISelectHandler() = default;
};

class IDeselectHandler {
public:
    virtual void OnDeselect() = 0;

protected:
    ~IDeselectHandler() = default;
};

}  // namespace engine

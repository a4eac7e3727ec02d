// Turns SDL's mouse and touch events into one pointer for the UI. With
// SDL_HINT_MOUSE_TOUCH_EVENTS the mouse also produces touch events, and a real touch also
// produces mouse events; one gesture must reach the UI once. Mouse events that SDL made from a
// touch are dropped outright (the touch carries that gesture). Otherwise the source that presses
// first owns the gesture until it releases and its twin is ignored, so a mouse drag is delivered
// through the touch path when SDL mirrors it, and through the mouse path when it does not.
#pragma once

#include "engine/core/Math.h"
#include "engine/input/PointerSample.h"

#include <SDL2/SDL_events.h>

#include <cstdint>
#include <vector>

namespace engine {

class PointerTracker {
public:
    // Appends the samples `event` produces; `screen` is the window size in pixels.
    void Handle(const SDL_Event& event, Vec2 screen, std::vector<PointerSample>& out);
    bool IsDown() const { return owner != Owner::None; }
    // Ends a gesture whose release will never come (the window lost focus).
    void Cancel(std::vector<PointerSample>& out);

    // Window coordinates (origin top-left) of a mouse pixel to its centre in UI coordinates.
    static Vec2 FromMousePixel(int x, int y, Vec2 screen);
    // SDL's normalised touch coordinates to UI coordinates.
    static Vec2 FromTouch(float x, float y, Vec2 screen);

private:
    enum class Owner { None, Mouse, Touch };
    void Press(Owner source, Vec2 position, std::vector<PointerSample>& out);
    void Emit(PointerPhase phase, Vec2 position, std::vector<PointerSample>& out);

    Owner owner = Owner::None;
    std::int64_t touchId = 0;
    std::int64_t fingerId = 0;
    Vec2 last{0};
};

}  // namespace engine

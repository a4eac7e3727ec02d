// Pointer gestures from SDL events.
#include "engine/input/PointerTracker.h"

#include <SDL2/SDL_mouse.h>
#include <SDL2/SDL_touch.h>

namespace engine {

Vec2 PointerTracker::FromMousePixel(int x, int y, Vec2 screen) {
    return {static_cast<float>(x) + 0.5f, screen.y - static_cast<float>(y) - 0.5f};
}

Vec2 PointerTracker::FromTouch(float x, float y, Vec2 screen) {
    return {x * screen.x, (1.f - y) * screen.y};
}

void PointerTracker::Handle(const SDL_Event& event, Vec2 screen, std::vector<PointerSample>& out) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const SDL_MouseButtonEvent& button = event.button;
            if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT)
                return;
            const Vec2 position = FromMousePixel(button.x, button.y, screen);
            if (event.type == SDL_MOUSEBUTTONDOWN)
                Press(Owner::Mouse, position, out);
            else if (owner == Owner::Mouse)
                Emit(PointerPhase::Up, position, out);
            return;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID && owner == Owner::Mouse)
                Emit(PointerPhase::Move, FromMousePixel(event.motion.x, event.motion.y, screen), out);
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const SDL_TouchFingerEvent& finger = event.tfinger;
            const Vec2 position = FromTouch(finger.x, finger.y, screen);
            if (event.type == SDL_FINGERDOWN) {
                if (owner != Owner::None)
                    return;
                touchId = finger.touchId;
                fingerId = finger.fingerId;
                Press(Owner::Touch, position, out);
                return;
            }
            if (owner != Owner::Touch || finger.touchId != touchId || finger.fingerId != fingerId)
                return;
            Emit(event.type == SDL_FINGERUP ? PointerPhase::Up : PointerPhase::Move, position, out);
            return;
        }
        default:
            return;
    }
}

void PointerTracker::Cancel(std::vector<PointerSample>& out) {
    if (owner != Owner::None)
        Emit(PointerPhase::Up, last, out);
}

void PointerTracker::Press(Owner source, Vec2 position, std::vector<PointerSample>& out) {
    if (owner != Owner::None)
        return;
    owner = source;
    Emit(PointerPhase::Down, position, out);
}

void PointerTracker::Emit(PointerPhase phase, Vec2 position, std::vector<PointerSample>& out) {
    const PointerSource source = owner == Owner::Touch ? PointerSource::Touch : PointerSource::Mouse;
    out.push_back({phase, position, source});
    last = position;
    if (phase == PointerPhase::Up)
        owner = Owner::None;
}

}  // namespace engine

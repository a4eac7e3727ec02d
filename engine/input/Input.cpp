// The input facade over the application's InputSystem.
#include "engine/input/Input.h"

#include "engine/core/Utf8.h"
#include "engine/input/InputSystem.h"

#include <SDL2/SDL_mouse.h>
#include <SDL2/SDL_touch.h>

#include <cassert>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

Uint8 SdlButton(int button) {
    switch (button) {
        case 0:
            return SDL_BUTTON_LEFT;
        case 1:
            return SDL_BUTTON_RIGHT;
        default:
            return SDL_BUTTON_MIDDLE;
    }
}

// Window coordinates (top-left origin) of the pixel holding `position`.
void ToWindowPixel(Vec2 position, Sint32& x, Sint32& y) {
    const Vec2 screen = InputSystem::Get().screenSize();
    x = static_cast<Sint32>(std::floor(position.x));
    y = static_cast<Sint32>(std::floor(screen.y - position.y));
}

}  // namespace

bool Input::GetKey(Key key) {
    if (inputHeld())
        return false;
    return InputSystem::Get().GetKey(key);
}
bool Input::GetKeyDown(Key key) {
    if (inputHeld())
        return false;
    return InputSystem::Get().GetKeyDown(key);
}
bool Input::GetKeyUp(Key key) {
    if (inputHeld())
        return false;
    return InputSystem::Get().GetKeyUp(key);
}
float Input::GetAxis(std::string_view name) {
    if (inputHeld())
        return 0;
    return InputSystem::Get().GetAxis(name);
}
float Input::GetAxisRaw(std::string_view name) {
    if (inputHeld())
        return 0;
    return InputSystem::Get().GetAxisRaw(name);
}
Vec2 Input::mousePosition() {
    return InputSystem::Get().mousePosition();
}
bool Input::GetMouseButton(int button) {
    if (inputHeld())
        return false;
    return InputSystem::Get().GetMouseButton(button);
}
bool Input::GetMouseButtonDown(int button) {
    if (inputHeld())
        return false;
    return InputSystem::Get().GetMouseButtonDown(button);
}
bool Input::GetMouseButtonUp(int button) {
    if (inputHeld())
        return false;
    return InputSystem::Get().GetMouseButtonUp(button);
}

void Input::AddInputHold() {
    ++inputHolds;
}

void Input::RemoveInputHold() {
    assert(inputHolds > 0 && "an input hold removed that was never placed");
    if (inputHolds > 0)
        --inputHolds;
}

bool Input::FocusLost() {
    return InputSystem::Get().FocusLost();
}

void Input::InjectEvent(const SDL_Event& event) {
    InputSystem::Get().HandleEvent(event);
}

void Input::InjectKey(Key key, bool down, bool repeat) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = static_cast<SDL_Scancode>(key);
    event.key.keysym.sym = SDL_SCANCODE_TO_KEYCODE(static_cast<int>(key));
    InjectEvent(event);
}

void Input::InjectText(std::string_view utf8) {
    // SDL carries at most 31 bytes per text event; cut between whole characters as SDL does.
    constexpr size_t kMaxBytes = sizeof(SDL_TextInputEvent::text) - 1;
    size_t start = 0;
    while (start < utf8.size()) {
        size_t end = start;
        for (const DecodedChar& decoded : Utf8::Decode(utf8.substr(start))) {
            if (decoded.byteOffset + decoded.byteLength > kMaxBytes)
                break;
            end = start + decoded.byteOffset + decoded.byteLength;
        }
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        std::memcpy(event.text.text, utf8.data() + start, end - start);
        InjectEvent(event);
        start = end;
    }
}

void Input::InjectMouseMove(Vec2 position, bool fromTouch) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.which = fromTouch ? SDL_TOUCH_MOUSEID : 0;
    ToWindowPixel(position, event.motion.x, event.motion.y);
    InjectEvent(event);
}

void Input::InjectMouseButton(int button, bool down, Vec2 position, bool fromTouch) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.which = fromTouch ? SDL_TOUCH_MOUSEID : 0;
    event.button.button = SdlButton(button);
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    ToWindowPixel(position, event.button.x, event.button.y);
    InjectEvent(event);
}

void Input::InjectTouch(TouchPhase phase, Vec2 position, std::int64_t finger, bool fromMouse) {
    const Vec2 screen = InputSystem::Get().screenSize();
    SDL_Event event{};
    event.type = phase == TouchPhase::Down ? SDL_FINGERDOWN : phase == TouchPhase::Up ? SDL_FINGERUP : SDL_FINGERMOTION;
    event.tfinger.touchId = fromMouse ? SDL_MOUSE_TOUCHID : 1;
    event.tfinger.fingerId = finger;
    event.tfinger.x = position.x / screen.x;
    event.tfinger.y = 1.f - position.y / screen.y;
    event.tfinger.pressure = 1;
    InjectEvent(event);
}

void Input::InjectClick(Vec2 position) {
    InjectMouseMove(position);
    InjectMouseButton(0, true, position);
    InjectMouseButton(0, false, position);
}

}  // namespace engine

// Input state from SDL events.
#include "engine/input/InputSystem.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <memory>

namespace engine {
namespace {

// SDL numbers buttons 1 left, 2 middle, 3 right; the game counts 0 left, 1 right, 2 middle.
int ButtonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

bool ValidKey(Key key) {
    return static_cast<int>(key) > 0 && static_cast<int>(key) < kKeyCount;
}

InputAxis MakeAxis(const char* name, std::vector<Key> positive, std::vector<Key> negative) {
    InputAxis axis;
    axis.name = name;
    axis.positiveKeys = std::move(positive);
    axis.negativeKeys = std::move(negative);
    return axis;
}

}  // namespace

InputSystem::InputSystem() {
    axes.push_back(MakeAxis("Horizontal", {Key::D, Key::RightArrow}, {Key::A, Key::LeftArrow}));
    axes.push_back(MakeAxis("Vertical", {Key::W, Key::UpArrow}, {Key::S, Key::DownArrow}));
    if (Application::Exists()) {
        const ApplicationOptions& options = Application::Get().Options();
        screen = {static_cast<float>(options.windowWidth), static_cast<float>(options.windowHeight)};
    }
}

InputSystem& InputSystem::Get() {
    Application& application = Application::Get();
    if (auto* existing = application.GetSystem<InputSystem>())
        return *existing;
    return static_cast<InputSystem&>(application.AddSystem(std::make_unique<InputSystem>()));
}

void InputSystem::HandleEvent(const SDL_Event& event) {
    pending.push_back(event);
}

void InputSystem::UpdateInput() {
    wentDown.fill(false);
    wentUp.fill(false);
    mouseDown.fill(false);
    mouseUp.fill(false);
    focusLost = false;
    typed.clear();
    pointer.clear();
    std::vector<SDL_Event> events;
    events.swap(pending);
    for (const SDL_Event& event : events)
        Apply(event);
    StepAxes();
}

void InputSystem::Apply(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            ApplyKey(event.key);
            break;
        case SDL_TEXTINPUT:
            typed.push_back({event.text.text, Key::Unknown, false});
            break;
        case SDL_MOUSEMOTION:
            mouse = PointerTracker::FromMousePixel(event.motion.x, event.motion.y, screen);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            ApplyMouseButton(event.button);
            break;
        case SDL_WINDOWEVENT:
            ApplyWindow(event.window);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            focusLost = true;
            break;
        default:
            break;
    }
    tracker.Handle(event, screen, pointer);
}

void InputSystem::ApplyKey(const SDL_KeyboardEvent& event) {
    const Key key = static_cast<Key>(event.keysym.scancode);
    if (!ValidKey(key))
        return;
    const auto index = static_cast<size_t>(key);
    if (event.type == SDL_KEYDOWN) {
        typed.push_back({"", key, event.repeat != 0});
        if (event.repeat)
            return;
        held[index] = true;
        wentDown[index] = true;
    } else {
        held[index] = false;
        wentUp[index] = true;
    }
}

void InputSystem::ApplyMouseButton(const SDL_MouseButtonEvent& event) {
    mouse = PointerTracker::FromMousePixel(event.x, event.y, screen);
    const int index = ButtonIndex(event.button);
    if (index < 0)
        return;
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    mouseHeld[static_cast<size_t>(index)] = down;
    (down ? mouseDown : mouseUp)[static_cast<size_t>(index)] = true;
}

void InputSystem::ApplyWindow(const SDL_WindowEvent& event) {
    if (event.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.event == SDL_WINDOWEVENT_RESIZED) {
        if (event.data1 > 0 && event.data2 > 0)
            screen = {static_cast<float>(event.data1), static_cast<float>(event.data2)};
    } else if (event.event == SDL_WINDOWEVENT_MINIMIZED || event.event == SDL_WINDOWEVENT_HIDDEN) {
        focusLost = true;
    } else if (event.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        focusLost = true;
        // Releases can go to another window now: let nothing stay stuck down.
        for (size_t i = 0; i < held.size(); ++i)
            if (held[i]) {
                held[i] = false;
                wentUp[i] = true;
            }
        tracker.Cancel(pointer);
    }
}

void InputSystem::StepAxes() {
    // A key that went down and up again within one frame still nudges the axis for that frame.
    const auto pressed = [this](const std::vector<Key>& keys) {
        return std::any_of(keys.begin(), keys.end(), [this](Key key) {
            const auto index = static_cast<size_t>(key);
            return held[index] || wentDown[index];
        });
    };
    const float seconds = Time::unscaledDeltaTime();
    for (InputAxis& axis : axes)
        axis.Step(pressed(axis.positiveKeys), pressed(axis.negativeKeys), seconds);
}

bool InputSystem::GetKey(Key key) const {
    return ValidKey(key) && held[static_cast<size_t>(key)];
}
bool InputSystem::GetKeyDown(Key key) const {
    return ValidKey(key) && wentDown[static_cast<size_t>(key)];
}
bool InputSystem::GetKeyUp(Key key) const {
    return ValidKey(key) && wentUp[static_cast<size_t>(key)];
}

InputAxis* InputSystem::FindAxis(std::string_view name) {
    for (InputAxis& axis : axes)
        if (axis.name == name)
            return &axis;
    return nullptr;
}

float InputSystem::GetAxis(std::string_view name) const {
    for (const InputAxis& axis : axes)
        if (axis.name == name)
            return axis.value();
    Log::Error("Input: no axis named '{}'", name);
    return 0;
}

float InputSystem::GetAxisRaw(std::string_view name) const {
    for (const InputAxis& axis : axes)
        if (axis.name == name)
            return axis.rawValue();
    Log::Error("Input: no axis named '{}'", name);
    return 0;
}

bool InputSystem::GetMouseButton(int button) const {
    return button >= 0 && button < kMouseButtons && mouseHeld[static_cast<size_t>(button)];
}
bool InputSystem::GetMouseButtonDown(int button) const {
    return button >= 0 && button < kMouseButtons && mouseDown[static_cast<size_t>(button)];
}
bool InputSystem::GetMouseButtonUp(int button) const {
    return button >= 0 && button < kMouseButtons && mouseUp[static_cast<size_t>(button)];
}

}  // namespace engine

// Keyboard, mouse, axis and pointer state for one frame, built in UpdateInput from the SDL
// events received since the last frame. Real events (from the window's pump) and injected ones
// (tests, autopilot) go through the same HandleEvent, so both are handled alike.
#pragma once

#include "engine/core/FrameSystem.h"
#include "engine/core/Math.h"
#include "engine/input/InputAxis.h"
#include "engine/input/Key.h"
#include "engine/input/PointerSample.h"
#include "engine/input/PointerTracker.h"
#include "engine/input/TypedInput.h"

#include <SDL2/SDL_events.h>

#include <array>
#include <string_view>
#include <vector>

namespace engine {

class InputSystem : public FrameSystem {
public:
    static constexpr int kMouseButtons = 3;  // 0 left, 1 right, 2 middle

    InputSystem();

    // The application's input, added on first use.
    static InputSystem& Get();

    // Queues an event for the next UpdateInput.
    void HandleEvent(const SDL_Event& event);
    void UpdateInput() override;

    bool GetKey(Key key) const;
    bool GetKeyDown(Key key) const;
    bool GetKeyUp(Key key) const;
    // Smoothed value of a named axis; an unknown name logs an error and reads 0.
    float GetAxis(std::string_view name) const;
    float GetAxisRaw(std::string_view name) const;
    InputAxis* FindAxis(std::string_view name);

    Vec2 mousePosition() const { return mouse; }  // window pixels, origin bottom-left
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;

    const std::vector<TypedInput>& Typed() const { return typed; }
    const std::vector<PointerSample>& PointerSamples() const { return pointer; }

    // The window lost the keyboard focus, was minimised or hidden, or the app went to the
    // background since the last frame.
    bool FocusLost() const { return focusLost; }

    // Window size in pixels; follows the window's resize events.
    Vec2 screenSize() const { return screen; }
    void screenSize(Vec2 size) { screen = size; }

private:
    void Apply(const SDL_Event& event);
    void ApplyKey(const SDL_KeyboardEvent& event);
    void ApplyMouseButton(const SDL_MouseButtonEvent& event);
    void ApplyWindow(const SDL_WindowEvent& event);
    void StepAxes();

    std::vector<SDL_Event> pending;
    std::array<bool, kKeyCount> held{};
    std::array<bool, kKeyCount> wentDown{};
    std::array<bool, kKeyCount> wentUp{};
    std::array<bool, kMouseButtons> mouseHeld{};
    std::array<bool, kMouseButtons> mouseDown{};
    std::array<bool, kMouseButtons> mouseUp{};
    bool focusLost = false;
    Vec2 mouse{0};
    Vec2 screen{540, 960};
    std::vector<InputAxis> axes;
    std::vector<TypedInput> typed;
    std::vector<PointerSample> pointer;
    PointerTracker tracker;
};

}  // namespace engine

// What game code asks of the keyboard and mouse, and how tests and the autopilot feed events:
// every Inject call builds the SDL event a real device would send and queues it on the same path,
// to be seen in the next frame's input step.
#pragma once

#include "engine/core/Math.h"
#include "engine/input/Key.h"

#include <SDL2/SDL_events.h>

#include <cstdint>
#include <string_view>

namespace engine {

class Input {
public:
    static bool GetKey(Key key);      // held now
    static bool GetKeyDown(Key key);  // went down this frame (a tap between frames counts)
    static bool GetKeyUp(Key key);
    // "Horizontal" (A/D, ←/→) and "Vertical" (S/W, ↓/↑), in [-1, 1].
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);

    static Vec2 mousePosition();             // window pixels, origin bottom-left
    static bool GetMouseButton(int button);  // 0 left, 1 right, 2 middle
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // The game went out of the player's sight or reach since the last frame (focus lost,
    // minimised, sent to the background): a match should pause. Input holds do not hide it.
    static bool FocusLost();

    // While any hold is placed the game reads no input: keys and mouse buttons read released and
    // axes 0 (the state underneath is kept, so a key still held reads held once the holds go).
    // Pointer events of the UI are not affected: whatever covers the screen takes them.
    static void AddInputHold();
    static void RemoveInputHold();
    static bool inputHeld() { return inputHolds > 0; }

    static void InjectEvent(const SDL_Event& event);
    static void InjectKey(Key key, bool down, bool repeat = false);
    static void InjectText(std::string_view utf8);
    // Positions in window pixels, origin bottom-left. The mouse moves with its button held or
    // not, as the real one does; `fromTouch` marks the copy SDL makes of a touch.
    static void InjectMouseMove(Vec2 position, bool fromTouch = false);
    static void InjectMouseButton(int button, bool down, Vec2 position, bool fromTouch = false);
    enum class TouchPhase { Down, Move, Up };
    // `fromMouse` marks the copy of a mouse gesture that SDL_HINT_MOUSE_TOUCH_EVENTS makes.
    static void InjectTouch(TouchPhase phase, Vec2 position, std::int64_t finger = 0, bool fromMouse = false);
    // A whole left click (press and release) at one place.
    static void InjectClick(Vec2 position);

private:
    static inline int inputHolds = 0;
};

}  // namespace engine

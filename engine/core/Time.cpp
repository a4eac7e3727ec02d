// The clocks behind Time.
#include "engine/core/Time.h"

#include <cassert>

namespace engine {

// Keeps one shared state that BeginFrame advances; a changed scale or pause hold reaches deltaTime
// only at the next BeginFrame.
Time::State Time::state;

void Time::timeScale(float scale) {
    assert(scale >= 0 && "time scale cannot be negative");
    state.timeScale = scale < 0 ? 0 : scale;
}

void Time::AddPauseHold() {
    ++state.pauseHolds;
}

void Time::RemovePauseHold() {
    assert(state.pauseHolds > 0 && "a pause hold removed that was never placed");
    if (state.pauseHolds > 0)
        --state.pauseHolds;
}

void Time::BeginFrame(float unscaledSeconds, double realtimeNow) {
    state.unscaledDeltaTime = unscaledSeconds;
    // At scale 0.5 a frame of 0.02 s adds 0.01 s of game time.
    state.deltaTime = paused() ? 0 : unscaledSeconds * state.timeScale;
    state.unscaledTime += unscaledSeconds;
    state.time += state.deltaTime;
    state.realtime = realtimeNow;
    ++state.frameCount;
}

void Time::Reset() {
    state = State{};
}

}  // namespace engine

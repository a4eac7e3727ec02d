// The clocks behind Time.
#include "engine/core/Time.h"

#include <cassert>

namespace engine {

Time::State Time::state;

void Time::timeScale(float scale) {
    assert(scale >= 0 && "time scale cannot be negative");
    state.timeScale = scale < 0 ? 0 : scale;
}

void Time::BeginFrame(float unscaledSeconds, double realtimeNow) {
    state.unscaledDeltaTime = unscaledSeconds;
    state.deltaTime = unscaledSeconds * state.timeScale;
    state.unscaledTime += unscaledSeconds;
    state.time += state.deltaTime;
    state.realtime = realtimeNow;
    ++state.frameCount;
}

void Time::Reset() {
    state = State{};
}

}  // namespace engine

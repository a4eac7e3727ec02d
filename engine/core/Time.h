// Frame time for game code: scaled and unscaled frame time, game time, real time, frame count.
// The frame loop advances it; with a fixed frame time every clock advances by that step, so a
// headless run replays exactly. Pause holds (see GamePause) stop game time without touching the
// time scale that game code may have set.
#pragma once

namespace engine {

class Time {
public:
    static float deltaTime() { return state.deltaTime; }  // seconds, scaled
    static float unscaledDeltaTime() { return state.unscaledDeltaTime; }
    static float time() { return state.time; }  // game seconds since start-up
    static float unscaledTime() { return state.unscaledTime; }
    static double realtimeSinceStartup() { return state.realtime; }
    static float timeScale() { return state.timeScale; }
    static void timeScale(float scale);  // >= 0
    static long frameCount() { return state.frameCount; }

    // While any hold is placed, frame time is 0 and game time stands; unscaled and real time run
    // on. Holds nest: the game runs again once every hold has been removed.
    static void AddPauseHold();
    static void RemovePauseHold();
    static bool paused() { return state.pauseHolds > 0; }

    // Frame loop only: starts a frame that lasted unscaledSeconds (real seconds since the last).
    static void BeginFrame(float unscaledSeconds, double realtimeNow);
    static void Reset();

private:
    struct State {
        float deltaTime = 0;
        float unscaledDeltaTime = 0;
        float time = 0;
        float unscaledTime = 0;
        double realtime = 0;
        float timeScale = 1;
        long frameCount = 0;
        int pauseHolds = 0;
    };
    static State state;
};

}  // namespace engine

// Frame loop and the engine's command-line flags.
#include "engine/core/Application.h"

#include "engine/core/Log.h"
#include "engine/core/Profiler.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cassert>

namespace engine {
namespace {

// Registers the engine's command-line flags, sets up the one live application and runs its frames.
// Parsed values land in ApplicationOptions; the constructor takes them over, publishes the
// instance through `current`, then resets time and seeds the random numbers. RunFrame gets its
// step from NextFrameTime, hands it to Time, and then runs system hooks and scene manager phases
// in a fixed order. Quit only raises a flag, which RunFrame reads at its start and near its end.
constexpr float kMaxFrameTime = 0.25f;  // seconds; a stall never turns into one huge step
constexpr float kHeadlessFrameTime = 1.f / 60.f;

}  // namespace

// The handlers capture `this`, so this object must stay in place until parsing is over. Each
// stores its value only after the checks pass, so a rejected value leaves the earlier setting as
// it was.
void ApplicationOptions::AddTo(CommandLine& commandLine) {
    commandLine.AddFlag("--headless", "run without a window (needs --frames or a game flag that ends the run)",
                        [this] { headless = true; });
    commandLine.AddOption("--scene", "NAME", "the scene to start in", [this](std::string_view value) {
        if (value.empty())
            return std::string("expected a scene name");
        scene = std::string(value);
        return std::string();
    });
    commandLine.AddOption("--frames", "N", "run N frames, then exit", [this](std::string_view value) {
        long long parsed = 0;
        if (!CommandLine::ParseInt(value, parsed) || parsed < 1)
            return std::string("expected a whole number of frames >= 1");
        frames = static_cast<long>(parsed);
        return std::string();
    });
    commandLine.AddOption(
        "--fixed-dt", "S", "advance every frame by S seconds (0 < S <= 0.25)", [this](std::string_view value) {
            // The range is tested after the cast: 1e-50 is a positive double but becomes 0 as a
            // float, and a fixedDeltaTime of 0 would select real time.
            double parsed = 0;
            // A step too small for a float would be 0: no time would pass.
            if (!CommandLine::ParseFloat(value, parsed) || !(static_cast<float>(parsed) > 0) || parsed > kMaxFrameTime)
                return std::string("expected seconds in (0, 0.25]");
            fixedDeltaTime = static_cast<float>(parsed);
            return std::string();
        });
    commandLine.AddOption("--seed", "N", "seed of the random numbers, for a replayable run",
                          [this](std::string_view value) {
                              long long parsed = 0;
                              if (!CommandLine::ParseInt(value, parsed) || parsed < 0)
                                  return std::string("expected a whole number >= 0");
                              seed = static_cast<std::uint64_t>(parsed);
                              return std::string();
                          });
    commandLine.AddOption("--data-dir", "DIR", "keep progress and settings in DIR", [this](std::string_view value) {
        if (value.empty())
            return std::string("expected a directory");
        dataDir = std::string(value);
        return std::string();
    });
    commandLine.AddOption("--lang", "ru|en|other", "play in this language instead of the system's",
                          [this](std::string_view value) {
                              if (value != "ru" && value != "en" && value != "other")
                                  return std::string("expected ru, en or other");
                              lang = std::string(value);
                              return std::string();
                          });
    commandLine.AddFlag("--verbose", "print info lines of the log too", [this] { verbose = true; });
    commandLine.AddOption("--window", "WxH", "window size in pixels (default 540x960)", [this](std::string_view value) {
        const auto x = value.find('x');
        long long width = 0, height = 0;
        // Splits at the first 'x': "540x960" gives 540 and 960. In "1x2x3" the second part is
        // "2x3", which ParseInt rejects because it must use up the whole text.
        if (x == std::string_view::npos || !CommandLine::ParseInt(value.substr(0, x), width) ||
            !CommandLine::ParseInt(value.substr(x + 1), height) || width < 1 || height < 1 || width > 16384 ||
            height > 16384)
            return std::string("expected WIDTHxHEIGHT in pixels, such as 540x960");
        windowWidth = static_cast<int>(width);
        windowHeight = static_cast<int>(height);
        return std::string();
    });
    commandLine.AddOption("--screenshot", "FILE",
                          "render --frames N frames (default 60), write the last one to FILE as PNG and exit; "
                          "works without a display through an offscreen GL context",
                          [this](std::string_view value) {
                              if (value.empty())
                                  return std::string("expected a file name");
                              screenshot = std::string(value);
                              return std::string();
                          });
}

Application& Application::Get() {
    assert(current && "no Application");
    return *current;
}

Application::Application(ApplicationOptions chosen) : options(std::move(chosen)) {
    assert(!current && "only one Application at a time");
    current = this;
    Time::Reset();
    Random::Seed(
        options.seed.value_or(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())));
    // With no step given, a headless frame counts as 1/60 s however fast the machine is, so 60
    // frames make one second of game time. An explicit --fixed-dt is kept.
    if (options.headless && options.fixedDeltaTime <= 0)
        options.fixedDeltaTime = kHeadlessFrameTime;
    startTime = lastFrame = std::chrono::steady_clock::now();
}

Application::~Application() {
    current = nullptr;
}

// The returned reference stays valid when the vector grows, since each system has its own heap
// allocation; it lasts as long as the application.
FrameSystem& Application::AddSystem(std::unique_ptr<FrameSystem> system) {
    systems.push_back(std::move(system));
    return *systems.back();
}

// The size is read again on each pass, so a system added by a hook still gets that same hook in
// this round.
void Application::ForEachSystem(void (FrameSystem::*hook)()) {
    // By index: a hook may add a system (the first collider or agent of a run adds its own).
    for (size_t i = 0; i < systems.size(); ++i)
        (systems[i].get()->*hook)();
}

// Only the returned step is capped, not the real time: after a 2 s stall the step is 0.25 while
// simulatedRealtime moves on by the full 2 s. With a fixed step both advance by the same amount
// and the clock is not read.
float Application::NextFrameTime() {
    if (options.fixedDeltaTime > 0) {
        simulatedRealtime += options.fixedDeltaTime;
        return options.fixedDeltaTime;
    }
    const auto now = std::chrono::steady_clock::now();
    const float elapsed = std::chrono::duration<float>(now - lastFrame).count();
    // Moves to `now` even when the step gets capped, so the time cut off is dropped and not made
    // up in later frames.
    lastFrame = now;
    simulatedRealtime = std::chrono::duration<double>(now - startTime).count();
    return std::clamp(elapsed, 0.f, kMaxFrameTime);
}

bool Application::RunFrame() {
    if (quitRequested)
        return false;
    const float frameTime = NextFrameTime();
    Time::BeginFrame(frameTime, simulatedRealtime);

    ForEachSystem(&FrameSystem::ProcessEvents);
    ForEachSystem(&FrameSystem::UpdateInput);
    ForEachSystem(&FrameSystem::DispatchPointerEvents);
    scenes.RunPendingStarts();
    scenes.RunUpdates();
    ForEachSystem(&FrameSystem::AfterUpdate);
    scenes.Routines().ResumeFrameRoutines();
    // Flushed before Render so that objects destroyed during Update or by routines are not drawn
    // once more.
    scenes.FlushDestroyQueue();
    ForEachSystem(&FrameSystem::Render);
    {
        const Profiler::Scope profile("end_of_frame_routines");
        scenes.Routines().ResumeEndOfFrame();
    }
    // Clears what Render or the end-of-frame routines destroyed, so it does not live on into the
    // next frame's events.
    scenes.FlushDestroyQueue();
    ForEachSystem(&FrameSystem::EndFrame);
    // Must come before ApplyPendingLoad, while the old scenes' objects still exist. A quit
    // requested during this frame also lands here, as no later frame will run the hook.
    if (quitRequested || scenes.HasPendingLoad())
        ForEachSystem(&FrameSystem::BeforeScenesUnload);
    scenes.ApplyPendingLoad();
    return !quitRequested;
}

// The current frame still finishes all its phases. If called more than once, the last code wins.
void Application::Quit(int code) {
    quitRequested = true;
    exitCode = code;
}

}  // namespace engine

// The frame loop: owns the scene manager and the engine systems, advances time and runs every
// phase of a frame in the order Component.h states. Headless runs (tests, --headless) use a
// fixed frame time and no window.
#pragma once

#include "engine/core/CommandLine.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/SceneManager.h"

#include <cassert>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct ApplicationOptions {
    // The application's name where it names files (its data folder, its screenshots): a
    // folder name, lower case; and its title where a person reads it (the window's).
    std::string name = "app";
    std::string title = "App";
    bool headless = false;
    std::string scene;         // the first scene to load
    long frames = 0;           // stop after this many frames; 0 runs until quit
    float fixedDeltaTime = 0;  // seconds per frame; 0 measures real time (headless: 1/60)
    std::optional<std::uint64_t> seed;
    std::string dataDir;  // overrides the data directory when set
    int windowWidth = 540;
    int windowHeight = 960;
    std::string screenshot;  // write a PNG of the last frame here, then exit
    std::string lang;        // "ru", "en" or "other"; empty uses the locale
    std::string chosenLang;  // the player's choice in the game's settings, as `lang`; beats it when set
    bool verbose = false;

    // Registers the engine's flags; values land in this object.
    void AddTo(CommandLine& commandLine);
};

class Application {
public:
    explicit Application(ApplicationOptions options = {});
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application& Get();
    static bool Exists() { return current != nullptr; }

    SceneManager& Scenes() { return scenes; }
    const ApplicationOptions& Options() const { return options; }
    // For what may change while running, such as the language a test plays in.
    ApplicationOptions& Options() { return options; }

    FrameSystem& AddSystem(std::unique_ptr<FrameSystem> system);
    template <typename T>
    T* GetSystem() const {
        for (const auto& system : systems)
            if (auto* match = dynamic_cast<T*>(system.get()))
                return match;
        return nullptr;
    }

    // One whole frame. Returns false once the application has been asked to quit.
    bool RunFrame();
    // Frames until quit or the frame limit; returns the exit code.
    int Run();
    void Quit(int exitCode = 0);
    bool QuitRequested() const { return quitRequested; }
    int ExitCode() const { return exitCode; }

private:
    static inline Application* current = nullptr;  // the one application, while it lives

    float NextFrameTime();
    void ForEachSystem(void (FrameSystem::*hook)());

    ApplicationOptions options;
    std::vector<std::unique_ptr<FrameSystem>> systems;
    SceneManager scenes;  // declared after the systems so that it is destroyed before them
    std::chrono::steady_clock::time_point startTime;
    std::chrono::steady_clock::time_point lastFrame;
    double simulatedRealtime = 0;
    bool quitRequested = false;
    int exitCode = 0;
};

}  // namespace engine

// The game's SDL2 window with an OpenGL 3.3 core context. It owns the SDL event pump: every
// event goes to the handlers other systems add (input, UI); quitting or closing the window
// ends the game. Present() swaps with vsync where there is one, else holds 60 frames a second.
#pragma once

#include "engine/core/FrameSystem.h"
#include "engine/core/Math.h"

#include <SDL.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct WindowSettings {
    int width = 540;  // pixels, > 0
    int height = 960;
    std::string title;     // the application's (ApplicationOptions::title)
    bool paced = true;     // vsync or a 60 fps cap; off for screenshots and benchmarks
    int multisamples = 4;  // anti-aliasing samples per pixel, 0 = none
};

class Window : public FrameSystem {
public:
    using EventHandler = std::function<void(const SDL_Event&)>;

    // nullptr with `error` set when SDL or the GL context cannot start.
    static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string& error);
    // Whether a display server is named in the environment (DISPLAY or WAYLAND_DISPLAY), or a
    // video driver is forced with SDL_VIDEODRIVER.
    static bool HasDisplay();

    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* Handle() const { return window; }
    Vec2 DrawableSize() const;  // pixels of the GL framebuffer: the units of the events handlers get
    Vec2 Size() const;          // window coordinates (points), as SDL reports the mouse
    bool HasVsync() const { return vsync; }

    // Handlers run in the order they were added; the id removes one again.
    int AddEventHandler(EventHandler handler);
    void RemoveEventHandler(int id);

    void ProcessEvents() override;
    void Present();

private:
    Window() = default;
    void ToPixels(SDL_Event& event) const;

    struct Handler {
        int id;
        EventHandler handle;
    };
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::vector<Handler> handlers;
    int nextHandlerId = 1;
    bool vsync = false;
    bool paced = true;
    bool shownOnce = false;
    std::chrono::steady_clock::time_point lastPresent;
};

}  // namespace engine

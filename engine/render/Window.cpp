// SDL video start-up, the GL context, the event pump and frame pacing.
#include "engine/render/Window.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/render/GlPlatform.h"

#include <cstdlib>
#include <thread>

namespace engine {
namespace {

constexpr auto kFrameBudget = std::chrono::microseconds(16667);  // 60 frames a second

bool EnvironmentSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

}  // namespace

bool Window::HasDisplay() {
    return EnvironmentSet("DISPLAY") || EnvironmentSet("WAYLAND_DISPLAY") || EnvironmentSet("SDL_VIDEODRIVER");
}

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string& error) {
    // The UI reads touches only: the mouse must produce them as well.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<Window> opened(new Window());
    GlPlatform::RequestContext();
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // Multisampling smooths the edges of the low-poly shapes. Where the renderer multisamples a
    // framebuffer of its own (GlPlatform), the window is plain; drivers without it get a plain one.
    const int windowSamples = GlPlatform::WindowMultisamples() ? settings.multisamples : 0;
    for (const int samples : {windowSamples, 0}) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        opened->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          settings.width, settings.height, flags);
        if (opened->window)
            opened->context = SDL_GL_CreateContext(opened->window);
        if (opened->context)
            break;
        error = SDL_GetError();
        if (opened->window)
            SDL_DestroyWindow(opened->window);
        opened->window = nullptr;
        if (samples == 0)
            break;
    }
    if (!opened->window) {
        error = error.empty() ? std::string("no window") : error;
        return nullptr;
    }
    // In a browser page the display paces frames and a wait would only block the page.
    opened->paced = settings.paced && !GlPlatform::HostPacesFrames();
    opened->vsync = settings.paced && SDL_GL_SetSwapInterval(1) == 0;
    if (!settings.paced)
        SDL_GL_SetSwapInterval(0);
    opened->lastPresent = std::chrono::steady_clock::now();
    Log::Info("window: {}×{} ({} video driver), {}", settings.width, settings.height, SDL_GetCurrentVideoDriver(),
              !opened->paced  ? "not paced"
              : opened->vsync ? "vsync"
                              : "60 fps cap");
    return opened;
}

Window::~Window() {
    if (context)
        SDL_GL_DeleteContext(context);
    if (window)
        SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Vec2 Window::DrawableSize() const {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    return {width, height};
}

Vec2 Window::Size() const {
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    return {width, height};
}

int Window::AddEventHandler(EventHandler handler) {
    handlers.push_back({nextHandlerId, std::move(handler)});
    return nextHandlerId++;
}

void Window::RemoveEventHandler(int id) {
    std::erase_if(handlers, [id](const Handler& h) { return h.id == id; });
}

// On a high-density screen (a phone's browser, a desktop with scaling) SDL gives the mouse and
// the window's size in points while the GL framebuffer, and so the UI, is in pixels. Every
// handler gets pixels: a tap lands on the button drawn under the finger. (Touches come as
// fractions of the window and need nothing.)
void Window::ToPixels(SDL_Event& event) const {
    const Vec2 points = Size();
    const Vec2 pixels = DrawableSize();
    if (points.x <= 0 || points.y <= 0 || (points.x == pixels.x && points.y == pixels.y))
        return;
    const float sx = pixels.x / points.x;
    const float sy = pixels.y / points.y;
    const auto scale = [](Sint32& value, float by) { value = static_cast<Sint32>(static_cast<float>(value) * by); };
    switch (event.type) {
        case SDL_MOUSEMOTION:
            scale(event.motion.x, sx);
            scale(event.motion.y, sy);
            scale(event.motion.xrel, sx);
            scale(event.motion.yrel, sy);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            scale(event.button.x, sx);
            scale(event.button.y, sy);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_RESIZED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                event.window.data1 = static_cast<Sint32>(pixels.x);
                event.window.data2 = static_cast<Sint32>(pixels.y);
            }
            break;
        default:
            break;
    }
}

void Window::ProcessEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        ToPixels(event);
        const bool closing =
            event.type == SDL_QUIT || (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE);
        // A handler may remove handlers: dispatch over a copy of the ids.
        std::vector<int> ids;
        for (const Handler& h : handlers)
            ids.push_back(h.id);
        for (int id : ids)
            for (const Handler& h : handlers)
                if (h.id == id) {
                    h.handle(event);
                    break;
                }
        if (closing)
            Application::Get().Quit(0);
    }
}

void Window::Present() {
    SDL_GL_SwapWindow(window);
    // The start-up benchmark times the game's start to this line.
    if (!shownOnce) {
        shownOnce = true;
        Log::Info("window: first frame shown");
    }
    if (!paced)
        return;
    // Vsync is often accepted but not honoured (virtual displays, software GL): a frame never
    // runs faster than the 60 fps budget either way.
    const auto now = std::chrono::steady_clock::now();
    const auto elapsed = now - lastPresent;
    if (elapsed < kFrameBudget)
        std::this_thread::sleep_for(kFrameBudget - elapsed);
    lastPresent = std::chrono::steady_clock::now();
}

}  // namespace engine

// The frame loop in a browser page: the browser calls one frame per display refresh
// (requestAnimationFrame), so the page stays responsive and frames are paced by the display.
// Run() never returns to its caller: main's objects stay alive while the page plays. The page
// hears of the first frame (to take its loading notice away) and of each frame's time.
#include "engine/core/Application.h"

#include <SDL.h>
#include <emscripten/emscripten.h>

#include <chrono>

namespace engine {

int Application::Run() {
    // SDL starts with text input on; in the page that would hold the phone's keyboard up (the
    // page's text field follows it). A text field of the game turns it on while it edits.
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_StopTextInput();
    emscripten_set_main_loop_arg(
        [](void* running) {
            static long framesRun = 0;
            auto& application = *static_cast<Application*>(running);
            const auto start = std::chrono::steady_clock::now();
            const bool goOn = application.RunFrame();
            const double milliseconds =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            if (++framesRun == 1)
                EM_ASM({
                    if (Module.onFirstFrame)
                        Module.onFirstFrame();
                });
            EM_ASM(
                {
                    if (Module.onFrame)
                        Module.onFrame($0);
                },
                milliseconds);
            if (!goOn || (application.options.frames > 0 && framesRun >= application.options.frames))
                emscripten_cancel_main_loop();
        },
        this, 0, true);
    return exitCode;
}

}  // namespace engine

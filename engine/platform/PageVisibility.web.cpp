// The page calls this when it goes out of sight (another tab or app, or the tab being closed).
// The browser stops the frames at once, so a focus loss that SDL queues would only be played
// out when the player comes back, if ever: it is played out in one frame now, while the page
// can still save. A name being typed is kept as if confirmed, and a match pauses.
#include "engine/core/Application.h"
#include "engine/input/Input.h"

#include <SDL.h>
#include <emscripten/emscripten.h>

extern "C" {

EMSCRIPTEN_KEEPALIVE void whirlwind_page_hidden() {
    if (!engine::Application::Exists())
        return;
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    engine::Input::InjectEvent(event);
    engine::Application::Get().RunFrame();
}
}

// The page's hidden text field calls these: a phone's keyboard types into that field, not into
// the canvas, so its text reaches the game as the same SDL events a desktop keyboard makes.
#include "engine/input/Input.h"

#include <SDL.h>
#include <emscripten/emscripten.h>

extern "C" {

EMSCRIPTEN_KEEPALIVE int whirlwind_text_input_active() {
    return SDL_IsTextInputActive() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void whirlwind_type_text(const char* utf8) {
    if (utf8 && SDL_IsTextInputActive())
        engine::Input::InjectText(utf8);
}

EMSCRIPTEN_KEEPALIVE void whirlwind_press_backspace() {
    if (!SDL_IsTextInputActive())
        return;
    engine::Input::InjectKey(engine::Key::Backspace, true);
    engine::Input::InjectKey(engine::Key::Backspace, false);
}
}

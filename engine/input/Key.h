// Keyboard keys by their place on the keyboard (SDL scancodes), so WASD steers the same on any
// layout. Every scancode is a valid Key; the names below are the ones the game and tests use.
#pragma once

#include <SDL2/SDL_scancode.h>

namespace engine {

enum class Key : int {
    Unknown = SDL_SCANCODE_UNKNOWN,
    A = SDL_SCANCODE_A,
    B = SDL_SCANCODE_B,
    C = SDL_SCANCODE_C,
    D = SDL_SCANCODE_D,
    E = SDL_SCANCODE_E,
    F = SDL_SCANCODE_F,
    G = SDL_SCANCODE_G,
    H = SDL_SCANCODE_H,
    I = SDL_SCANCODE_I,
    J = SDL_SCANCODE_J,
    K = SDL_SCANCODE_K,
    L = SDL_SCANCODE_L,
    M = SDL_SCANCODE_M,
    N = SDL_SCANCODE_N,
    O = SDL_SCANCODE_O,
    P = SDL_SCANCODE_P,
    Q = SDL_SCANCODE_Q,
    R = SDL_SCANCODE_R,
    S = SDL_SCANCODE_S,
    T = SDL_SCANCODE_T,
    U = SDL_SCANCODE_U,
    V = SDL_SCANCODE_V,
    W = SDL_SCANCODE_W,
    X = SDL_SCANCODE_X,
    Y = SDL_SCANCODE_Y,
    Z = SDL_SCANCODE_Z,
    Alpha1 = SDL_SCANCODE_1,
    Alpha2 = SDL_SCANCODE_2,
    Alpha3 = SDL_SCANCODE_3,
    Alpha4 = SDL_SCANCODE_4,
    Alpha5 = SDL_SCANCODE_5,
    Alpha6 = SDL_SCANCODE_6,
    Alpha7 = SDL_SCANCODE_7,
    Alpha8 = SDL_SCANCODE_8,
    Alpha9 = SDL_SCANCODE_9,
    Alpha0 = SDL_SCANCODE_0,
    Return = SDL_SCANCODE_RETURN,
    KeypadEnter = SDL_SCANCODE_KP_ENTER,
    Escape = SDL_SCANCODE_ESCAPE,
    Backspace = SDL_SCANCODE_BACKSPACE,
    Tab = SDL_SCANCODE_TAB,
    Space = SDL_SCANCODE_SPACE,
    Delete = SDL_SCANCODE_DELETE,
    LeftArrow = SDL_SCANCODE_LEFT,
    RightArrow = SDL_SCANCODE_RIGHT,
    UpArrow = SDL_SCANCODE_UP,
    DownArrow = SDL_SCANCODE_DOWN,
    LeftShift = SDL_SCANCODE_LSHIFT,
    RightShift = SDL_SCANCODE_RSHIFT,
    LeftControl = SDL_SCANCODE_LCTRL,
    RightControl = SDL_SCANCODE_RCTRL,
    F1 = SDL_SCANCODE_F1,
    F2 = SDL_SCANCODE_F2,
    F12 = SDL_SCANCODE_F12,
};

inline constexpr int kKeyCount = SDL_NUM_SCANCODES;

}  // namespace engine

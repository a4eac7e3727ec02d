// What the keyboard typed this frame, in order: text (UTF-8 from SDL text input) and editing
// keys (key presses, auto-repeat included), so "ab", Backspace, "c" replays to "ac".
#pragma once

#include "engine/input/Key.h"

#include <string>

namespace engine {

struct TypedInput {
    std::string text;        // non-empty for typed text
    Key key = Key::Unknown;  // the key pressed when `text` is empty
    bool repeat = false;     // an auto-repeat of a held key
};

}  // namespace engine

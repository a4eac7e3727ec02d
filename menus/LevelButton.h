// One location on the location panel: the button the player presses and the scene it opens.
#pragma once

#include "engine/core/Ref.h"

#include <string>

namespace engine {
class Button;
}

struct LevelButton {
    engine::Ref<engine::Button> button;
    std::string locationName;
};

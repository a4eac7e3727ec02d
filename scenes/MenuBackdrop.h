// The 3D view behind the menu and the shop: a square of city in soft evening light, with a
// tornado standing in the middle of the screen.
#pragma once

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace scenes {

// Builds the ground, a few buildings, the camera and the tornado in `tornadoColour`; returns the
// tornado.
engine::GameObject& BuildMenuBackdrop(engine::Vec4 tornadoColour);

}  // namespace scenes

// Builds a tornado object in the layout the match expects: the controller, its collider or
// mover, the three particle effects ("TornadoBorders 1", "Ground" and the body), the empty
// holder "ChildProps" and a name label.
#pragma once

#include "engine/core/Math.h"

#include <string>

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

class PlayerController;
class EnemyTornadoController;

namespace scenes {

PlayerController& CreatePlayerTornado(engine::Vec3 position);
// A tornado's look alone, in `colour`, without anything of the match: the menu's and the shop's
// preview. It is built the same way as the arenas' tornadoes, so it shows the tornado the player
// will steer.
engine::GameObject& CreateTornadoPreview(const std::string& name, engine::Vec3 position, engine::Vec4 colour);
EnemyTornadoController& CreateBotTornado(const std::string& sceneName, engine::Vec3 position);

}  // namespace scenes

// The main menu "Menu": the player's name, games played and level, Play (to the shop), the
// settings panel, the game's other titles, two social pages, and the consent panel over
// everything until it is accepted.
#pragma once

namespace engine {
class Scene;
}

namespace scenes {

void BuildMenu(engine::Scene& scene);

}  // namespace scenes

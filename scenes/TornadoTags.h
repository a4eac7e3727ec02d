// Name tags and edge arrows of the arena's tornadoes, wired to the HUD they must not cover.
#pragma once

namespace scenes {

struct ArenaHud;

// Gives every tornado of the scene a name tag that follows it and, for every rival, an arrow at
// the screen's edge while it is out of view. Call once the tornadoes and the HUD exist.
void CreateTornadoTags(const ArenaHud& hud);

}  // namespace scenes

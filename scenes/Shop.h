// The shop "Shop": the colour panel with the preview tornado, the boosters panel, the extra
// booster offer, and the connection screen into the arena.
#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace engine {
class Scene;
}

namespace scenes {

// The colours on offer, in display order; the first is free and is the colour a new player has.
const std::vector<engine::Vec4>& TornadoColors();

void BuildShop(engine::Scene& scene);

}  // namespace scenes

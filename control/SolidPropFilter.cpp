// Collision mask of the player's mover from its level.
#include "control/SolidPropFilter.h"

#include "engine/core/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "match/ArenaLayers.h"
#include "match/Stats.h"

// Rebuilds the mover's mask from ground, walls and higher-level props only when the level changes;
// with either component absent shownLevel stays put, so a later frame tries again.
void SolidPropFilter::Update() {
    auto* tornado = GetComponent<Stats>();
    auto* mover = GetComponent<engine::CharacterController>();
    if (!tornado || !mover || tornado->lvl == shownLevel)
        return;
    shownLevel = tornado->lvl;
    engine::LayerMask mask = engine::LayerMask::Of({arena::kGroundLayer, arena::kWallLayer});
    // At level 6 only props of levels 7 and 8 can still block.
    for (int level = arena::kFirstBlockingPropLevel; level <= 8; ++level)
        if (level > tornado->lvl)
            mask = mask.With(arena::kPropLayerBase + level);
    mover->collisionMask = mask;
}

// The Harbor arena: its plan from HarborLayout, built by the shared arena builder.
#include "scenes/Harbor.h"

#include "scenes/Arena.h"
#include "scenes/HarborLayout.h"

namespace scenes {

void BuildHarbor(engine::Scene&) {
    // The quays are narrow and keep a player close to the bots: the bots notice the player
    // nearer and move a little slower than in the City (docs/fairness.md).
    ArenaOptions arena;
    arena.botDetectDistance = 4;
    arena.botSpeed = 2.5f;
    BuildArena(HarborLayout::Generate(), arena);
}

}  // namespace scenes

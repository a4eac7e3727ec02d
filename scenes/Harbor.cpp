// The Harbor arena: its plan from HarborLayout, built by the shared arena builder.
#include "scenes/Harbor.h"

#include "scenes/Arena.h"
#include "scenes/HarborLayout.h"

namespace scenes {

void BuildHarbor(engine::Scene&) {
    BuildArena(HarborLayout::Generate(), ArenaOptions{});
}

}  // namespace scenes

// Bakes the navigation mesh of an arena from its plan: its walkable ground minus its obstacles
// and the footprints of its buildings, so that bots walk the open ground and never through a
// house or off a quay.
#pragma once

#include "engine/navigation/NavMeshBox.h"

namespace scenes {

struct ArenaPlan;
struct PropPlacement;
struct WallPiece;

void BakeArenaNavigation(const ArenaPlan& plan);

// The box a prop's model fills where the plan places it.
engine::NavMeshBox FootprintOf(const PropPlacement& placement);
// The box a wall fills, for a plan's obstacles.
engine::NavMeshBox ObstacleOf(const WallPiece& wall);

}  // namespace scenes

// Bakes a navigation mesh with Recast: walkable boxes are voxelised, obstacle footprints are
// cut out (and widened by the agent radius), the rest becomes Detour polygons.
#pragma once

#include "engine/navigation/NavMeshBox.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshData.h"

#include <memory>
#include <vector>

namespace engine {

class NavMeshBuilder {
public:
    // nullptr (with one error line saying which step failed) when nothing walkable results.
    static std::unique_ptr<NavMeshData> Build(const NavMeshBuildSettings& settings,
                                              const std::vector<NavMeshBox>& walkable,
                                              const std::vector<NavMeshBox>& obstacles);
};

}  // namespace engine

// Bakes a navigation mesh with Recast: walkable boxes are voxelised, obstacle footprints are
// cut out (and widened by the agent radius), the rest becomes Detour polygons.
#pragma once

#include "engine/navigation/NavMeshBox.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshData.h"

#include <memory>
#include <vector>

namespace engine {

// What a bake makes, before Detour loads it: the Detour tile's bytes and the baked bounds. It
// is what the navmesh cache stores.
struct NavMeshTileData {
    std::vector<unsigned char> bytes;
    Vec3 boundsMin{0};
    Vec3 boundsMax{0};
};

class NavMeshBuilder {
public:
    // The tile data; empty bytes (with one error line saying which step failed) when nothing
    // walkable results.
    static NavMeshTileData BuildTileData(const NavMeshBuildSettings& settings, const std::vector<NavMeshBox>& walkable,
                                         const std::vector<NavMeshBox>& obstacles);
    // The mesh ready for queries from tile data; nullptr (with an error line) when Detour
    // refuses the bytes.
    static std::unique_ptr<NavMeshData> Load(const NavMeshTileData& tile);
    // nullptr (with one error line saying which step failed) when nothing walkable results.
    static std::unique_ptr<NavMeshData> Build(const NavMeshBuildSettings& settings,
                                              const std::vector<NavMeshBox>& walkable,
                                              const std::vector<NavMeshBox>& obstacles);
};

}  // namespace engine

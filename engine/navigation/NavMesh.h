// The scene's navigation mesh: baked when a scene asks, queried for nearest points, and walked
// by NavMeshAgents. It stays until the next bake or Clear.
#pragma once

#include "engine/core/Math.h"
#include "engine/navigation/NavMeshBox.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/physics/LayerMask.h"

#include <filesystem>
#include <vector>

namespace engine {

class NavMesh {
public:
    // Walkable boxes (ground) minus obstacle footprints widened by the agent radius. Logs the
    // time it took; on failure logs why and keeps the previous mesh. Agents carry over. With a
    // cache folder set, a mesh baked from the same input before is loaded from there instead,
    // and a new bake is stored there.
    static bool Bake(const NavMeshBuildSettings& settings, const std::vector<NavMeshBox>& walkable,
                     const std::vector<NavMeshBox>& obstacles);
    // The same from the scene's enabled, solid box and mesh colliders on the given layers.
    static bool BakeFromColliders(const NavMeshBuildSettings& settings, LayerMask walkableLayers,
                                  LayerMask obstacleLayers);

    // The nearest point on the mesh within maxDistance (world units) of `point`.
    static bool SamplePosition(Vec3 point, float maxDistance, Vec3& nearest);

    // The folder of the navmesh cache (NavMeshCache); empty (the default) bakes every time.
    static void UseCache(const std::filesystem::path& folder);
    // Whether the last successful bake came from the cache.
    static bool LastBakeFromCache();

    static bool IsBaked();
    static int PolygonCount();
    static void Clear();
};

}  // namespace engine

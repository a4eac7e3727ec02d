// Navigation bake of the City from its plan: the ground is walkable; walls and the footprints
// of houses, blocks and towers are not. Smaller props (buses and kiosks included) stay walkable
// so that bots can reach and take them.
#include "scenes/ArenaNavigation.h"

#include "engine/navigation/NavMesh.h"
#include "engine/render/ProceduralMeshes.h"
#include "scenes/CityLayout.h"
#include "scenes/PropCatalog.h"

namespace scenes {
namespace {

constexpr float kFirstObstacleLevel = 6;  // houses and up
constexpr float kWallHeight = 5;

engine::NavMeshBox FootprintOf(const PropPlacement& placement) {
    const PropType& type = TypeOf(placement.kind);
    const engine::Bounds& bounds = engine::ProceduralMeshes::Get(type.mesh)->bounds();
    const engine::Quat rotation = engine::AngleAxis(placement.yawDegrees, engine::kUp);
    const engine::Vec3 centre = placement.position + rotation * (bounds.center() * type.scale);
    return {centre, bounds.size() * type.scale, rotation};
}

}  // namespace

void BakeArenaNavigation(const CityLayout& city) {
    const float span = 2 * CityLayout::kHalfSize;
    const std::vector<engine::NavMeshBox> walkable{{{0, -0.5f, 0}, {span, 1, span}}};
    std::vector<engine::NavMeshBox> obstacles;
    for (const PropPlacement& placement : city.props)
        if (TypeOf(placement.kind).level >= kFirstObstacleLevel)
            obstacles.push_back(FootprintOf(placement));
    const float half = CityLayout::kHalfSize;
    for (const engine::Vec3& wall : {engine::Vec3(0, 0, half), engine::Vec3(0, 0, -half)})
        obstacles.push_back({wall + engine::Vec3(0, kWallHeight / 2, 0), {span, kWallHeight, 1}});
    for (const engine::Vec3& wall : {engine::Vec3(half, 0, 0), engine::Vec3(-half, 0, 0)})
        obstacles.push_back({wall + engine::Vec3(0, kWallHeight / 2, 0), {1, kWallHeight, span}});
    engine::NavMeshBuildSettings settings;
    settings.agentRadius = 0.6f;
    settings.cellSize = 0.5f;
    engine::NavMesh::Bake(settings, walkable, obstacles);
}

}  // namespace scenes

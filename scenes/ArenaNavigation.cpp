// Navigation bake of an arena from its plan: the plan's walkable boxes are walkable; its
// obstacles and the footprints of houses and everything bigger are not. Smaller props (buses,
// kiosks and boats included) stay walkable so that bots can reach and take them.
#include "scenes/ArenaNavigation.h"

#include "engine/navigation/NavMesh.h"
#include "scenes/ArenaPlan.h"
#include "scenes/PropCatalog.h"
#include "scenes/PropMeshes.h"

namespace scenes {
namespace {

constexpr float kFirstObstacleLevel = 6;  // houses and up

}  // namespace

engine::NavMeshBox FootprintOf(const PropPlacement& placement) {
    const PropType& type = TypeOf(placement.kind);
    const engine::Aabb& bounds = PropMeshes::Get(type.mesh)->bounds();
    const engine::Quat rotation = engine::AngleAxis(placement.yawDegrees, engine::kUp);
    const engine::Vec3 centre = placement.position + rotation * (bounds.Center() * type.scale);
    return {centre, bounds.Size() * type.scale, rotation};
}

engine::NavMeshBox ObstacleOf(const WallPiece& wall) {
    return {wall.center + engine::Vec3(0, wall.size.y / 2, 0), wall.size};
}

void BakeArenaNavigation(const ArenaPlan& plan) {
    std::vector<engine::NavMeshBox> obstacles;
    for (const PropPlacement& placement : plan.props)
        if (TypeOf(placement.kind).level >= kFirstObstacleLevel)
            obstacles.push_back(FootprintOf(placement));
    obstacles.insert(obstacles.end(), plan.obstacles.begin(), plan.obstacles.end());
    engine::NavMeshBuildSettings settings;
    settings.agentRadius = 0.6f;
    settings.cellSize = 0.5f;
    engine::NavMesh::Bake(settings, plan.walkable, obstacles);
}

}  // namespace scenes

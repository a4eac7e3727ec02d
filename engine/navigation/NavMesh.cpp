// The navigation mesh facade over the application's navigation system.
#include "engine/navigation/NavMesh.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"

#include <chrono>

namespace engine {
namespace {

NavMeshBox BoxOf(const OrientedBox& box) {
    return NavMeshBox{box.center, box.halfExtents * 2.f, glm::quat_cast(box.axes)};
}

}  // namespace

bool NavMesh::Bake(const NavMeshBuildSettings& settings, const std::vector<NavMeshBox>& walkable,
                   const std::vector<NavMeshBox>& obstacles) {
    NavigationSystem* navigation = NavigationSystem::Get();
    if (!navigation)
        return false;
    const auto begin = std::chrono::steady_clock::now();
    std::unique_ptr<NavMeshData> data = NavMeshBuilder::Build(settings, walkable, obstacles);
    const double milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    if (!data)
        return false;
    const int polygons = data->PolygonCount();
    navigation->SetNavMesh(std::move(data));
    Log::Info("navmesh baked in {:.1f} ms: {} polygons from {} walkable and {} obstacle boxes, cell {}", milliseconds,
              polygons, walkable.size(), obstacles.size(), settings.cellSize);
    return true;
}

bool NavMesh::BakeFromColliders(const NavMeshBuildSettings& settings, LayerMask walkableLayers,
                                LayerMask obstacleLayers) {
    std::vector<NavMeshBox> walkable;
    std::vector<NavMeshBox> obstacles;
    // Read from the scene rather than the physics world, so a scene builder can bake before its
    // colliders have woken.
    SceneManager::Get().ForEachObject([&](GameObject& object) {
        if (!object.activeInHierarchy())
            return true;
        for (Collider* collider : object.GetComponents<Collider>()) {
            if (!collider->enabled() || collider->isTrigger)
                continue;
            if (!dynamic_cast<BoxCollider*>(collider) && !dynamic_cast<MeshCollider*>(collider))
                continue;
            const NavMeshBox box = BoxOf(collider->worldShape().box);
            if (walkableLayers.Contains(object.layer))
                walkable.push_back(box);
            else if (obstacleLayers.Contains(object.layer))
                obstacles.push_back(box);
        }
        return true;
    });
    return Bake(settings, walkable, obstacles);
}

bool NavMesh::SamplePosition(Vec3 point, float maxDistance, Vec3& nearest) {
    const NavigationSystem* navigation = NavigationSystem::Find();
    if (!navigation || !navigation->navMesh())
        return false;
    return navigation->navMesh()->SamplePosition(point, maxDistance, nearest);
}

bool NavMesh::IsBaked() {
    const NavigationSystem* navigation = NavigationSystem::Find();
    return navigation && navigation->navMesh();
}

int NavMesh::PolygonCount() {
    const NavigationSystem* navigation = NavigationSystem::Find();
    return navigation && navigation->navMesh() ? navigation->navMesh()->PolygonCount() : 0;
}

void NavMesh::Clear() {
    if (NavigationSystem* navigation = NavigationSystem::Find())
        navigation->SetNavMesh(nullptr);
}

}  // namespace engine

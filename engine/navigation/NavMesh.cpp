// The navigation mesh facade over the application's navigation system.
#include "engine/navigation/NavMesh.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshCache.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"

#include <chrono>

namespace engine {
namespace {

NavMeshBox BoxOf(const OrientedBox& box) {
    return NavMeshBox{box.center, box.halfExtents * 2.f, glm::quat_cast(box.axes)};
}

std::filesystem::path cacheFolder;
bool lastBakeFromCache = false;

// The mesh from the cache when it holds this input's bake, else a new bake (stored there).
std::unique_ptr<NavMeshData> BakeOrLoad(const NavMeshBuildSettings& settings, const std::vector<NavMeshBox>& walkable,
                                        const std::vector<NavMeshBox>& obstacles, bool& fromCache) {
    fromCache = false;
    if (cacheFolder.empty())
        return NavMeshBuilder::Build(settings, walkable, obstacles);
    const std::uint64_t key = NavMeshCache::KeyOf(settings, walkable, obstacles);
    if (std::optional<NavMeshTileData> cached = NavMeshCache::Read(cacheFolder, key))
        if (std::unique_ptr<NavMeshData> data = NavMeshBuilder::Load(*cached)) {
            fromCache = true;
            return data;
        }
    const NavMeshTileData tile = NavMeshBuilder::BuildTileData(settings, walkable, obstacles);
    if (tile.bytes.empty())
        return nullptr;
    std::unique_ptr<NavMeshData> data = NavMeshBuilder::Load(tile);
    if (data)
        NavMeshCache::Write(cacheFolder, key, tile);
    return data;
}

}  // namespace

bool NavMesh::Bake(const NavMeshBuildSettings& settings, const std::vector<NavMeshBox>& walkable,
                   const std::vector<NavMeshBox>& obstacles) {
    NavigationSystem* navigation = NavigationSystem::Get();
    if (!navigation)
        return false;
    const auto begin = std::chrono::steady_clock::now();
    bool fromCache = false;
    std::unique_ptr<NavMeshData> data = BakeOrLoad(settings, walkable, obstacles, fromCache);
    const double milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    if (!data)
        return false;
    const int polygons = data->PolygonCount();
    navigation->SetNavMesh(std::move(data));
    lastBakeFromCache = fromCache;
    Log::Info("navmesh {} in {:.1f} ms: {} polygons from {} walkable and {} obstacle boxes, cell {}",
              fromCache ? "loaded from the cache" : "baked", milliseconds, polygons, walkable.size(), obstacles.size(),
              settings.cellSize);
    return true;
}

void NavMesh::UseCache(const std::filesystem::path& folder) {
    cacheFolder = folder;
}

bool NavMesh::LastBakeFromCache() {
    return lastBakeFromCache;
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

// Every collider that is in play, with its world shape cached and indexed by the broadphase.
// Moves are heard through transform listeners and applied lazily, at the next query, so a
// collider that moves many times in a frame is re-indexed once.
//
// An engine system: the first collider creates it in the application. It has no frame hooks;
// it lives in the application so that it outlasts every scene and its colliders.
#pragma once

#include "engine/core/Application.h"
#include "engine/core/FrameSystem.h"
#include "engine/physics/Broadphase.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/WorldShape.h"

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace engine {

class Collider;

class PhysicsWorld : public FrameSystem {
public:
    // The grid's first cell edge in world units (slots of 4 along its rows, so 512 units before
    // a row wraps); chosen by bench/physics_overlap (docs/physics.md).
    static constexpr float kCellSize = 12.f;
    // Items wider than this many first cells (384 world units) go to the broadphase's side list.
    static constexpr int kOversizeCells = 32;

    PhysicsWorld();
    ~PhysicsWorld() override;

    // The application's world, created on first use; nullptr (with one error line) when there
    // is no application.
    static PhysicsWorld* Get();
    // The world if one exists, without creating it.
    static PhysicsWorld* Find();

    void Add(Collider& collider);
    void Remove(Collider& collider);
    void MarkMoved(Collider& collider);

    // Every collider in the world whose shape touches the sphere and whose object's layer is in
    // `mask`, each once, in the order they first entered the world. Replaces `results`.
    void OverlapSphere(Vec3 centre, float radius, LayerMask mask, std::vector<Collider*>& results);

    // Calls visit(Collider&, const WorldShape&) for every collider whose bounds overlap the
    // region, after applying pending moves. The visitor may query again, but must not add or
    // remove colliders.
    template <typename Visit>
    void QueryBounds(const Aabb& region, Visit&& visit);

    // Applies pending moves now (queries do it themselves).
    void Refresh();

    int ColliderCount() const { return broadphase.Count(); }
    int OversizeCount() const { return broadphase.OversizeCount(); }

private:
    // The world found last and its application, so that a query per tornado per frame does
    // not search the application's systems. A world forgets itself when it goes.
    static inline PhysicsWorld* foundWorld = nullptr;
    static inline const Application* foundFor = nullptr;

    struct Proxy {
        Collider* collider = nullptr;
        bool moved = false;
    };

    // Room for one query's hits, taken for the query and given back after it, so that a
    // query inside another's visit gets room of its own.
    std::vector<BroadphaseHit> TakeHitRoom();
    void GiveBackHitRoom(std::vector<BroadphaseHit>&& room);

    std::vector<Proxy> proxies;      // by proxy id
    std::vector<WorldShape> shapes;  // by proxy id; boxes are also in the grid, capsules only here
    std::vector<int> freeIds;
    std::vector<int> movedIds;
    Broadphase broadphase;  // by proxy id, tagged with the collider's serial
    std::uint32_t nextSerial = 1;
    std::vector<std::vector<BroadphaseHit>> hitRooms;  // given back by finished queries
};

template <typename Visit>
void PhysicsWorld::QueryBounds(const Aabb& region, Visit&& visit) {
    Refresh();
    std::vector<BroadphaseHit> hits = TakeHitRoom();
    for (const BroadphaseHit& hit : broadphase.Query(region, hits))
        visit(*proxies[static_cast<size_t>(hit.id)].collider, shapes[static_cast<size_t>(hit.id)]);
    GiveBackHitRoom(std::move(hits));
}

}  // namespace engine

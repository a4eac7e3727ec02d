// Proxies of the colliders in play, their lazy refresh, and the sphere query.
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HitOrder.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <memory>

namespace engine {

namespace {

// Keeps a cached world shape and a grid entry for each collider in play, and answers sphere
// queries from them. A proxy id indexes the proxies and the shapes and names the grid entry, so
// the three must change together in Add and Remove. MarkMoved only queues an id; Refresh
// recomputes the shape and moves the grid entry, and has to run before the grid is read. The grid
// narrows a query down, and the cached shapes settle the hits it could not decide exactly.
const OrientedBox* BoxOf(const WorldShape& shape) {
    return shape.kind == WorldShape::Kind::Box ? &shape.box : nullptr;
}

// Finite, and the radius not negative: what the grid takes.
bool SphereIsValid(Vec3 centre, float radius) {
    return std::isfinite(centre.x) && std::isfinite(centre.y) && std::isfinite(centre.z) && std::isfinite(radius) &&
           radius >= 0;
}

}  // namespace

PhysicsWorld::PhysicsWorld() : broadphase(kCellSize, kOversizeCells) {}

PhysicsWorld::~PhysicsWorld() {
    // The cached pointer is static and would outlive this world; another world's cache entry is
    // left alone.
    if (foundWorld == this) {
        foundWorld = nullptr;
        foundFor = nullptr;
    }
}

PhysicsWorld* PhysicsWorld::Find() {
    if (!Application::Exists())
        return nullptr;
    const Application& application = Application::Get();
    // The application is compared too, so a world cached for one application is not handed out for
    // another.
    if (foundWorld && foundFor == &application)
        return foundWorld;
    foundWorld = application.GetSystem<PhysicsWorld>();
    // A failed search is not remembered: the next call looks again and can find a world added
    // since.
    foundFor = foundWorld ? &application : nullptr;
    return foundWorld;
}

PhysicsWorld* PhysicsWorld::Get() {
    if (!Application::Exists()) {
        Log::Error("physics: there is no application, so colliders cannot join a physics world");
        return nullptr;
    }
    if (PhysicsWorld* existing = Find())
        return existing;
    return static_cast<PhysicsWorld*>(&Application::Get().AddSystem(std::make_unique<PhysicsWorld>()));
}

void PhysicsWorld::Add(Collider& collider) {
    if (collider.world == this)
        return;
    assert(!collider.world && "a collider belongs to one physics world");
    int id;
    if (!freeIds.empty()) {
        // Reusing freed ids keeps both arrays as long as the largest number of colliders held at
        // once. The two grow together, so one id fits both.
        id = freeIds.back();
        freeIds.pop_back();
    } else {
        id = static_cast<int>(proxies.size());
        proxies.emplace_back();
        shapes.emplace_back();
    }
    // Zero means the collider has never had a serial. One that leaves and returns keeps its
    // number: if 1, 2 and 3 are in play and 1 is removed and added again, it still sorts first,
    // whatever id it gets.
    if (collider.serial == 0)
        collider.serial = nextSerial++;
    proxies[static_cast<size_t>(id)] = Proxy{&collider, false};
    // Reading the pose now also lets the transform report the next move.
    WorldShape& shape = shapes[static_cast<size_t>(id)];
    shape = collider.ComputeWorldShape();
    collider.world = this;
    collider.proxyId = id;
    broadphase.Insert(id, shape.Bounds(), collider.serial, BoxOf(shape));
}

void PhysicsWorld::Remove(Collider& collider) {
    if (collider.world != this)
        return;
    const int id = collider.proxyId;
    broadphase.Remove(id);
    // This also clears the moved flag, so an id still waiting in movedIds is passed over by
    // Refresh instead of reaching a collider that has left.
    proxies[static_cast<size_t>(id)] = Proxy{};
    freeIds.push_back(id);
    collider.world = nullptr;
    collider.proxyId = -1;
}

void PhysicsWorld::MarkMoved(Collider& collider) {
    if (collider.world != this)
        return;
    Proxy& proxy = proxies[static_cast<size_t>(collider.proxyId)];
    // Already queued: ten moves between two queries cost one shape computation.
    if (proxy.moved)
        return;
    proxy.moved = true;
    movedIds.push_back(collider.proxyId);
}

void PhysicsWorld::Refresh() {
    if (movedIds.empty() && !broadphase.Scattered())
        return;
    // An id may be listed twice if it was freed and reused; the flag keeps the work single.
    for (const int id : movedIds) {
        Proxy& proxy = proxies[static_cast<size_t>(id)];
        if (!proxy.moved || !proxy.collider)
            continue;
        // Cleared before the pose is read, so that later moves can queue the collider again.
        proxy.moved = false;
        WorldShape& shape = shapes[static_cast<size_t>(id)];
        shape = proxy.collider->ComputeWorldShape();
        broadphase.Move(id, shape.Bounds(), BoxOf(shape));
    }
    movedIds.clear();
    if (broadphase.Scattered())
        broadphase.Compact();
}

std::vector<BroadphaseHit> PhysicsWorld::TakeHitRoom() {
    if (hitRooms.empty())
        return {};
    // Moving the vector out keeps its capacity for reuse and takes it off the list, so a nested
    // query cannot be given the same one.
    std::vector<BroadphaseHit> room = std::move(hitRooms.back());
    hitRooms.pop_back();
    return room;
}

void PhysicsWorld::GiveBackHitRoom(std::vector<BroadphaseHit>&& room) {
    hitRooms.push_back(std::move(room));
}

void PhysicsWorld::OverlapSphere(Vec3 centre, float radius, LayerMask mask, std::vector<Collider*>& results) {
    results.clear();
    // Comparisons with NaN are false, so the finite checks are needed beside the radius test. Bad
    // input leaves the results empty.
    if (!SphereIsValid(centre, radius)) {
        Log::Error("OverlapSphere: centre ({}, {}, {}) and radius {} must be finite, radius >= 0", centre.x, centre.y,
                   centre.z, radius);
        return;
    }
    Refresh();
    std::vector<BroadphaseHit> hits = TakeHitRoom();
    broadphase.QuerySphere(centre, radius, hits);
    // Tags are serials: in tag order, the colliders come in the order they first came into play.
    HitOrder::Sort(hits);
    const bool everyLayer = mask.IsEverything();
    for (const BroadphaseHit& hit : hits) {
        const auto id = static_cast<size_t>(hit.id);
        // An inexact hit is only a candidate, so the cached shape decides. Capsules were given to
        // the grid without a box, and their true shape is held only here.
        if (!hit.exact && !shapes[id].TouchesSphere(centre, radius))
            continue;
        Collider* collider = proxies[id].collider;
        // The layer is read from the object at query time, so changing it needs no re-indexing. A
        // full mask skips the lookup, and so also accepts objects whose layer is outside 0 to 31.
        if (everyLayer || mask.Contains(collider->gameObject().layer))
            results.push_back(collider);
    }
    GiveBackHitRoom(std::move(hits));
}

}  // namespace engine

// Proxies of the colliders in play, their lazy refresh, and the sphere query.
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <memory>

namespace engine {

namespace {

const OrientedBox* BoxOf(const WorldShape& shape) {
    return shape.kind == WorldShape::Kind::Box ? &shape.box : nullptr;
}

}  // namespace

PhysicsWorld::PhysicsWorld() : broadphase(kCellSize, kOversizeCells) {}

PhysicsWorld* PhysicsWorld::Find() {
    return Application::Exists() ? Application::Get().GetSystem<PhysicsWorld>() : nullptr;
}

PhysicsWorld* PhysicsWorld::Get() {
    if (!Application::Exists()) {
        Log::Error("physics: there is no application, so colliders cannot join a physics world");
        return nullptr;
    }
    Application& application = Application::Get();
    if (auto* existing = application.GetSystem<PhysicsWorld>())
        return existing;
    return static_cast<PhysicsWorld*>(&application.AddSystem(std::make_unique<PhysicsWorld>()));
}

void PhysicsWorld::Add(Collider& collider) {
    if (collider.world == this)
        return;
    assert(!collider.world && "a collider belongs to one physics world");
    int id;
    if (!freeIds.empty()) {
        id = freeIds.back();
        freeIds.pop_back();
    } else {
        id = static_cast<int>(proxies.size());
        proxies.emplace_back();
        shapes.emplace_back();
    }
    if (collider.serial == 0)
        collider.serial = nextSerial++;
    proxies[static_cast<size_t>(id)] = Proxy{&collider, false};
    // Reading the pose now also lets the transform report the next move.
    WorldShape& shape = shapes[static_cast<size_t>(id)];
    shape = collider.ComputeWorldShape();
    collider.world = this;
    collider.proxyId = id;
    broadphase.Insert(id, shape.Bounds(), collider.serial, &collider, BoxOf(shape));
}

void PhysicsWorld::Remove(Collider& collider) {
    if (collider.world != this)
        return;
    const int id = collider.proxyId;
    broadphase.Remove(id);
    proxies[static_cast<size_t>(id)] = Proxy{};
    freeIds.push_back(id);
    collider.world = nullptr;
    collider.proxyId = -1;
}

void PhysicsWorld::MarkMoved(Collider& collider) {
    if (collider.world != this)
        return;
    Proxy& proxy = proxies[static_cast<size_t>(collider.proxyId)];
    if (proxy.moved)
        return;
    proxy.moved = true;
    movedIds.push_back(collider.proxyId);
}

void PhysicsWorld::Refresh() {
    // An id may be listed twice if it was freed and reused; the flag keeps the work single.
    for (const int id : movedIds) {
        Proxy& proxy = proxies[static_cast<size_t>(id)];
        if (!proxy.moved || !proxy.collider)
            continue;
        proxy.moved = false;
        WorldShape& shape = shapes[static_cast<size_t>(id)];
        shape = proxy.collider->ComputeWorldShape();
        broadphase.Move(id, shape.Bounds(), proxy.collider, BoxOf(shape));
    }
    movedIds.clear();
}

void PhysicsWorld::SortBySerial() {
    // Keys are serial << 32 | index. A few dozen sort fastest by insertion; more by radix over
    // the serial bytes in use (the serials of a scene are small numbers).
    if (found.size() <= 48) {
        for (size_t i = 1; i < found.size(); ++i) {
            const std::uint64_t key = found[i];
            size_t j = i;
            for (; j > 0 && found[j - 1] > key; --j)
                found[j] = found[j - 1];
            found[j] = key;
        }
        return;
    }
    sortScratch.resize(found.size());
    for (int shift = 32; shift < 64 && (std::uint64_t{nextSerial} >> (shift - 32)) != 0; shift += 8) {
        size_t counts[257] = {};
        for (const std::uint64_t key : found)
            ++counts[(key >> shift & 0xffu) + 1];
        for (int b = 0; b < 256; ++b)
            counts[b + 1] += counts[b];
        for (const std::uint64_t key : found)
            sortScratch[counts[key >> shift & 0xffu]++] = key;
        found.swap(sortScratch);
    }
}

void PhysicsWorld::OverlapSphere(Vec3 centre, float radius, LayerMask mask, std::vector<Collider*>& results) {
    results.clear();
    if (!(radius >= 0) || !std::isfinite(radius) || !std::isfinite(centre.x) || !std::isfinite(centre.y) ||
        !std::isfinite(centre.z)) {
        Log::Error("OverlapSphere: centre ({}, {}, {}) and radius {} must be finite, radius >= 0", centre.x, centre.y,
                   centre.z, radius);
        return;
    }
    Refresh();
    found.clear();
    const bool everyLayer = mask.IsEverything();
    foundHits.clear();
    broadphase.QuerySphere(
        centre, radius, [&](int id, std::uint32_t serial, const Aabb&, Collider* collider, bool exact) {
            // Boxes were settled exactly by the grid; capsules are tested here.
            if (!exact && !shapes[static_cast<size_t>(id)].TouchesSphere(centre, radius))
                return;
            found.push_back(std::uint64_t{serial} << 32 | static_cast<std::uint32_t>(foundHits.size()));
            foundHits.push_back(collider);
        });
    SortBySerial();
    results.reserve(found.size());
    for (const std::uint64_t key : found) {
        Collider* collider = foundHits[static_cast<size_t>(key & 0xffffffffu)];
        if (everyLayer || mask.Contains(collider->gameObject().layer))
            results.push_back(collider);
    }
}

}  // namespace engine

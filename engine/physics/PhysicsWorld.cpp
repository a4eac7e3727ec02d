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
    }
    if (collider.serial == 0)
        collider.serial = nextSerial++;
    proxies[static_cast<size_t>(id)] = Proxy{&collider, false};
    // Reading the pose now also lets the transform report the next move.
    const WorldShape shape = collider.ComputeWorldShape();
    collider.world = this;
    collider.proxyId = id;
    broadphase.Insert(id, shape.Bounds(), collider.serial, Hit{shape, &collider});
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
        const WorldShape shape = proxy.collider->ComputeWorldShape();
        broadphase.Move(id, shape.Bounds(), Hit{shape, proxy.collider});
    }
    movedIds.clear();
}

void PhysicsWorld::OverlapSphere(Vec3 centre, float radius, LayerMask mask, std::vector<Collider*>& results) {
    results.clear();
    if (!(radius >= 0) || !std::isfinite(radius) || !std::isfinite(centre.x) || !std::isfinite(centre.y) ||
        !std::isfinite(centre.z)) {
        Log::Error("OverlapSphere: centre ({}, {}, {}) and radius {} must be finite, radius >= 0", centre.x,
                   centre.y, centre.z, radius);
        return;
    }
    Refresh();
    found.clear();
    const bool everyLayer = mask.IsEverything();
    const float radius2 = radius * radius;
    foundHits.clear();
    broadphase.QuerySphere(centre, radius, [&](int, std::uint32_t serial, const Aabb& bounds, const Hit& hit) {
        // A box whose bounds lie inside the sphere touches it; only the rest need the exact test.
        if (bounds.SquaredFarthest(centre) > radius2 && !hit.shape.TouchesSphere(centre, radius))
            return;
        found.push_back(std::uint64_t{serial} << 32 | static_cast<std::uint32_t>(foundHits.size()));
        foundHits.push_back(hit.collider);
    });
    // Hits are few: an insertion sort of packed keys beats std::sort up to a few dozen.
    if (found.size() > 48) {
        std::sort(found.begin(), found.end());
    } else {
        for (size_t i = 1; i < found.size(); ++i) {
            const std::uint64_t key = found[i];
            size_t j = i;
            for (; j > 0 && found[j - 1] > key; --j)
                found[j] = found[j - 1];
            found[j] = key;
        }
    }
    results.reserve(found.size());
    for (const std::uint64_t key : found) {
        Collider* collider = foundHits[static_cast<size_t>(key & 0xffffffffu)];
        if (everyLayer || mask.Contains(collider->gameObject().layer))
            results.push_back(collider);
    }
}

}  // namespace engine

// Proxies of the colliders in play, their lazy refresh, and the sphere query.
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>

namespace engine {

namespace {

const OrientedBox* BoxOf(const WorldShape& shape) {
    return shape.kind == WorldShape::Kind::Box ? &shape.box : nullptr;
}

// Finite, and the radius not negative: what the grid takes. One branch, not five (every
// comparison with NaN is false).
bool SphereIsValid(Vec3 centre, float radius) {
    constexpr float kLargest = std::numeric_limits<float>::max();
    return (std::fabs(centre.x) <= kLargest) & (std::fabs(centre.y) <= kLargest) & (std::fabs(centre.z) <= kLargest) &
           (radius >= 0) & (radius <= kLargest);
}

}  // namespace

PhysicsWorld::PhysicsWorld() : broadphase(kCellSize, kOversizeCells) {}

PhysicsWorld::~PhysicsWorld() {
    if (foundWorld == this) {
        foundWorld = nullptr;
        foundFor = nullptr;
    }
}

PhysicsWorld* PhysicsWorld::Search() {
    const Application& application = Application::Get();
    foundWorld = application.GetSystem<PhysicsWorld>();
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

void PhysicsWorld::ApplyMoves() {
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
    if (broadphase.Scattered())
        broadphase.Compact();
}

size_t PhysicsWorld::SettleHits(const Sphere& sphere, const std::uint32_t* refs, const std::uint32_t* order,
                                size_t count, Collider** out) const {
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        const auto hit = broadphase.HitOf(refs[order[i]]);
        out[kept] = hit.payload;
        kept +=
            hit.Exact() || shapes[static_cast<size_t>(hit.Id())].TouchesSphere(sphere.centre, sphere.radius) ? 1 : 0;
    }
    return kept;
}

void PhysicsWorld::OverlapSphere(Vec3 centre, float radius, LayerMask mask, std::vector<Collider*>& results) {
    if (!SphereIsValid(centre, radius)) {
        results.clear();
        Log::Error("OverlapSphere: centre ({}, {}, {}) and radius {} must be finite, radius >= 0", centre.x, centre.y,
                   centre.z, radius);
        return;
    }
    // Kept in memory for the seldom hits left to settle: held in registers, it would be saved and
    // restored round every call below.
    const Sphere sphere{centre, radius};
    Refresh();
    const auto grid = broadphase.QuerySphere(centre, radius);
    // The grid's hits are put in order by their serials (a hit's serial is its tag, which the
    // grid packs beside its references), and the capsules among them, not yet settled, are
    // tested while the colliders are copied out.
    const std::uint32_t* order = hitOrder.Sort(broadphase.HitTags(), grid.count, nextSerial).data();
    // Straight into the caller's vector when every layer counts. It is resized, not cleared
    // first: only what grows past its last size is filled before being written.
    std::vector<Collider*>& out = mask.IsEverything() ? results : sortedHits;
    if (out.size() < grid.count)
        out.resize(grid.count);
    // Plain pointers: the stores below would otherwise make the compiler reload every vector's
    // data pointer per hit.
    const std::uint32_t* refs = broadphase.HitRefs();
    Collider** sorted = out.data();
    size_t count = grid.count;
    if (grid.unsettled == 0) {
        Collider* const* payloads = broadphase.HitPayloads();
        // Four at a time: a few dozen hits a query, each three loads and a store, and a loop a
        // hit spent a third of its instructions on its own count and branch. The last four are
        // copied in one piece that may cover some already copied, so that no branch picks up
        // the one to three hits left over (an unrolled loop's remainder mispredicts often).
        const auto copy = [&](size_t from, size_t to) {
            for (size_t i = from; i < to; ++i)
                sorted[i] = payloads[refs[order[i]]];
        };
        if (count >= 4) {
            for (size_t first = 0; first + 4 < count; first += 4)
                copy(first, first + 4);
            copy(count - 4, count);
        } else {
            copy(0, count);
        }
    } else {
        count = SettleHits(sphere, refs, order, grid.count, sorted);
    }
    out.resize(count);
    if (&out == &results)
        return;
    results.clear();
    for (Collider* collider : sortedHits)
        if (mask.Contains(collider->gameObject().layer))
            results.push_back(collider);
}

}  // namespace engine

// Proxies of the colliders in play, their lazy refresh, and the sphere query.
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

const OrientedBox* BoxOf(const WorldShape& shape) {
    return shape.kind == WorldShape::Kind::Box ? &shape.box : nullptr;
}

// The world found last and its application: a query per tornado per frame should not search
// the application's systems each time. A world forgets itself when it goes.
PhysicsWorld* foundWorld = nullptr;
const Application* foundFor = nullptr;

}  // namespace

PhysicsWorld::PhysicsWorld() : broadphase(kCellSize, kOversizeCells) {}

PhysicsWorld::~PhysicsWorld() {
    if (foundWorld == this) {
        foundWorld = nullptr;
        foundFor = nullptr;
    }
}

PhysicsWorld* PhysicsWorld::Find() {
    if (!Application::Exists())
        return nullptr;
    const Application& application = Application::Get();
    if (foundWorld && foundFor == &application)
        return foundWorld;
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

void PhysicsWorld::RankBySerial() {
    // A hit's place is the number of hits with a smaller key: n² comparisons without a branch,
    // four at a time, which for the few dozen hits of a query beats any sort that branches on
    // its keys. Keys are serial << 6 | index: unique, and below 2^31 for the serials allowed here.
    const size_t count = foundSerials.size();
    assert(count <= kRankedHits && nextSerial < kRankedSerials && "too many hits or serials to rank");
    std::int32_t keys[kRankedHits + 3];
    for (size_t i = 0; i < count; ++i)
        keys[i] = static_cast<std::int32_t>(foundSerials[i] << 6 | static_cast<std::uint32_t>(i));
    const size_t padded = (count + 3) & ~size_t{3};
    for (size_t i = count; i < padded; ++i)
        keys[i] = INT32_MAX;  // never smaller than a real key
    sortedHits.resize(count);
    for (size_t i = 0; i < count; ++i) {
#if defined(__SSE2__)
        const __m128i key = _mm_set1_epi32(keys[i]);
        __m128i smaller = _mm_setzero_si128();
        for (size_t j = 0; j < padded; j += 4)
            smaller = _mm_sub_epi32(smaller,
                                    _mm_cmpgt_epi32(key, _mm_loadu_si128(reinterpret_cast<const __m128i*>(keys + j))));
        smaller = _mm_add_epi32(smaller, _mm_shuffle_epi32(smaller, _MM_SHUFFLE(1, 0, 3, 2)));
        smaller = _mm_add_epi32(smaller, _mm_shuffle_epi32(smaller, _MM_SHUFFLE(2, 3, 0, 1)));
        const auto rank = static_cast<size_t>(_mm_cvtsi128_si32(smaller));
#else
        size_t rank = 0;
        for (size_t j = 0; j < count; ++j)
            rank += keys[j] < keys[i] ? 1 : 0;
#endif
        sortedHits[rank] = foundHits[i];
    }
}

void PhysicsWorld::SortBySerial() {
    // Radix over the serials' offsets from the smallest hit: a query's hits span a few hundred
    // thousand serials at most, so two or three passes of at most 256 buckets, fewer when the
    // span is small. Keys are offset << 32 | index, so the pass moves one word per hit.
    const size_t count = foundSerials.size();
    std::uint32_t lowest = UINT32_MAX, highest = 0;
    for (const std::uint32_t serial : foundSerials) {
        lowest = std::min(lowest, serial);
        highest = std::max(highest, serial);
    }
    int bits = 0;
    while (bits < 32 && ((highest - lowest) >> bits) != 0)
        ++bits;
    const int passes = (bits + 7) / 8;
    const int digit = passes > 0 ? (bits + passes - 1) / passes : 0;
    found.resize(count);
    for (size_t i = 0; i < count; ++i)
        found[i] = std::uint64_t{foundSerials[i] - lowest} << 32 | static_cast<std::uint32_t>(i);
    sortScratch.resize(count);
    const std::uint64_t digitMask = (std::uint64_t{1} << digit) - 1;
    for (int pass = 0; pass < passes; ++pass) {
        const int shift = 32 + pass * digit;
        size_t counts[257] = {};
        for (const std::uint64_t key : found)
            ++counts[(key >> shift & digitMask) + 1];
        for (std::uint64_t b = 0; b < digitMask + 1; ++b)
            counts[b + 1] += counts[b];
        for (const std::uint64_t key : found)
            sortScratch[counts[key >> shift & digitMask]++] = key;
        found.swap(sortScratch);
    }
    sortedHits.resize(count);
    for (size_t i = 0; i < count; ++i)
        sortedHits[i] = foundHits[static_cast<size_t>(found[i] & 0xffffffffu)];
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
    const size_t gridCount = broadphase.QuerySphere(centre, radius, gridHits);
    foundSerials.resize(gridCount);
    foundHits.resize(gridCount);
    size_t count = 0;
    for (size_t i = 0; i < gridCount; ++i) {
        const auto& hit = gridHits[i];
        // Boxes were settled exactly by the grid; capsules are tested here.
        if (!hit.Exact() && !shapes[static_cast<size_t>(hit.Id())].TouchesSphere(centre, radius))
            continue;
        foundSerials[count] = hit.tag;
        foundHits[count] = hit.payload;
        ++count;
    }
    foundSerials.resize(count);
    foundHits.resize(count);
    if (foundHits.size() <= kRankedHits && nextSerial < kRankedSerials)
        RankBySerial();
    else
        SortBySerial();
    if (mask.IsEverything()) {
        results.swap(sortedHits);
        return;
    }
    results.reserve(sortedHits.size());
    for (Collider* collider : sortedHits)
        if (mask.Contains(collider->gameObject().layer))
            results.push_back(collider);
}

}  // namespace engine

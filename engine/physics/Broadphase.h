// A loose grid over the ground plane (x, z) that answers "which items overlap this region" or
// "touch this sphere" in time proportional to what is near the region, not to the world.
//
// Each item is stored once, in the cell of its bounds' lower corner, on the first of a few
// levels whose cells are at least as wide as the item; wider items go to a short side list.
// Each level wraps (128 rows of 128 slots), so it needs no world bounds and never rebuilds;
// items far apart that share a slot are told apart by their exact shapes. How the grid keeps
// and tests its entries is its own (BroadphaseGrid.h) and described in docs/physics.md.
#pragma once

#include "engine/core/Aabb.h"
#include "engine/core/Math.h"
#include "engine/physics/OrientedBox.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace engine {

// One item a query found.
struct BroadphaseHit {
    int id = 0;             // the item's id, as inserted
    std::uint32_t tag = 0;  // the owner's tag, as inserted
    // True when the grid tested the item's exact box; false when only its bounds were near and
    // the caller decides by the item's own shape (an item without a box the grid can take).
    bool exact = false;
};

class Broadphase {
public:
    static constexpr int kGridSlots = 128;   // rows and slots per side of each level
    static constexpr int kSlotsPerCell = 3;  // slots across a cell's width, along a row
    static constexpr int kMaxId = 0x7fffffff;

    // Which code the sphere query runs: the fastest this CPU has (a twin compiled for AVX2
    // where there is one), or the plain one everywhere (the same answers; tests compare them).
    enum class Path { Fastest, Plain };

    // cellSize: world units, > 0, the first level's cell edge. Items wider (along x or z) than
    // oversizeCells such cells go to the side list ([Limit: 1 .. 4^7]); the levels go up by
    // fours until their cells are that wide.
    explicit Broadphase(float cellSize = 12.f, int oversizeCells = 32, Path path = Path::Fastest);
    ~Broadphase();
    Broadphase(const Broadphase&) = delete;
    Broadphase& operator=(const Broadphase&) = delete;

    // 0 <= id <= kMaxId, not yet inserted; `tag` is the owner's, handed back with each hit.
    // With `box`, sphere queries test that exact box instead of the bounds.
    void Insert(int id, const Aabb& bounds, std::uint32_t tag, const OrientedBox* box = nullptr);
    void Move(int id, const Aabb& bounds, const OrientedBox* box = nullptr);  // id inserted
    void Remove(int id);                                                      // id inserted
    bool Has(int id) const;
    const Aabb& Bounds(int id) const;  // id inserted

    // Every item whose bounds overlap `region` (touching counts), each once, in no particular
    // order (exact false). Replaces `hits` and returns them.
    std::span<const BroadphaseHit> Query(const Aabb& region, std::vector<BroadphaseHit>& hits) const;
    // Every item that touches the sphere, each once, in no particular order: items with a box
    // the grid can take tested exactly, the others when their cells are near the sphere (exact
    // false: the caller decides). The centre must be finite and the radius >= 0 (the caller
    // checks and says what was wrong). Replaces `hits` and returns them.
    std::span<const BroadphaseHit> QuerySphere(Vec3 centre, float radius, std::vector<BroadphaseHit>& hits) const;

    // Lays the entries out again without the room that changes left behind. Worth it once that
    // room is a good part of the grid (Scattered): after a bulk insert, and now and then while
    // things cross cells.
    void Compact();
    bool Scattered() const;

    float CellSize() const;
    int OversizeCount() const;
    int Count() const;

    struct Grid;  // the grid itself (BroadphaseGrid.h)

private:
    std::unique_ptr<Grid> grid;
};

}  // namespace engine

// A uniform grid over the ground plane (x, z) that answers "which boxes overlap this region"
// in time proportional to what is near the region. Huge items go to a short side list
// instead of filling hundreds of cells.
//
// The grid wraps: cell (x, z) lives in slot (x mod 128, z mod 128), so it needs no world
// bounds and never rebuilds. Items far apart that share a slot are told apart by their AABB.
// An item spanning several cells is stored in each and reported from one of them only (the
// first cell of its overlap with the query), so no visited-marks are needed.
//
// A slot keeps its items in blocks of eight, one array per coordinate, so that a query tests
// eight at a time without a branch and only then looks at the few that matched.
#pragma once

#include "engine/physics/Aabb.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {

class Broadphase {
public:
    static constexpr int kGridSlots = 128;  // per side, a power of two
    static constexpr int kLanes = 8;        // items per block

    // cellSize: world units, > 0. Items spanning more than oversizeCells cells along x or z
    // go to the side list ([Limit: 1 .. kGridSlots / 4]).
    explicit Broadphase(float cellSize = 4.f, int oversizeCells = 16);

    // id >= 0, not yet inserted; `tag` is the owner's, handed back with every hit.
    void Insert(int id, const Aabb& bounds, std::uint32_t tag = 0);
    void Move(int id, const Aabb& bounds);    // id inserted
    void Remove(int id);                      // id inserted
    bool Has(int id) const { return id >= 0 && id < static_cast<int>(items.size()) && items[id].live; }
    const Aabb& Bounds(int id) const { return items[static_cast<size_t>(id)].bounds; }

    // Calls visit(id, tag, bounds) once for every item whose AABB overlaps `region` (touching counts).
    template <typename Visit>
    void Query(const Aabb& region, Visit&& visit) const;
    // Calls visit(id, tag, bounds) once for every item whose AABB touches the sphere.
    template <typename Visit>
    void QuerySphere(Vec3 centre, float radius, Visit&& visit) const;

    float CellSize() const { return cellSize; }
    int OversizeCount() const { return static_cast<int>(oversize.size()); }
    int Count() const { return liveCount; }

private:
    struct Block {
        float minX[kLanes], maxX[kLanes], minY[kLanes], maxY[kLanes], minZ[kLanes], maxZ[kLanes];
        std::int32_t firstX[kLanes], firstZ[kLanes];  // the item's first cell, for the once-only rule
        std::int32_t id[kLanes];
        std::uint32_t tag[kLanes];
    };
    struct Slot {
        std::vector<Block> blocks;
        int count = 0;  // items, packed from lane 0 of block 0
    };
    struct Item {
        Aabb bounds;
        std::int32_t x0 = 0, z0 = 0, x1 = -1, z1 = -1;  // cells covered; empty for side-list items
        std::int32_t oversizeIndex = -1;
        std::uint32_t tag = 0;
        bool live = false;
    };

    std::int32_t CellOf(float coordinate) const {
        // Clamped so that far-away (but finite) coordinates cannot overflow the cell index.
        const float cell = std::floor(coordinate * inverseCellSize);
        return static_cast<std::int32_t>(cell < -1e9f ? -1e9f : (cell > 1e9f ? 1e9f : cell));
    }
    Slot& SlotAt(std::int32_t x, std::int32_t z) {
        return slots[static_cast<size_t>((z & (kGridSlots - 1)) * kGridSlots + (x & (kGridSlots - 1)))];
    }
    const Slot& SlotAt(std::int32_t x, std::int32_t z) const {
        return slots[static_cast<size_t>((z & (kGridSlots - 1)) * kGridSlots + (x & (kGridSlots - 1)))];
    }
    static void Write(Block& block, int lane, const Aabb& b, std::int32_t firstX, std::int32_t firstZ, int id,
                      std::uint32_t tag);
    void Place(int id);
    void Unplace(int id);
    // Lane masks of a block (bit i for lane i): SSE2 where there is one, plain loops elsewhere.
    static unsigned HomeMask(const Block& block, std::int32_t x, std::int32_t z, bool firstColumn, bool firstRow);
    static unsigned BoxMask(const Block& block, const Aabb& region);
    static unsigned SphereMask(const Block& block, Vec3 centre, float radius2);

    // The cell walk shared by both queries; `test(block)` gives the lanes that match.
    template <typename Test, typename Visit>
    void Walk(const Aabb& region, Test&& test, Visit&& visit) const;

    float cellSize;
    float inverseCellSize;
    int oversizeCells;
    std::vector<Slot> slots;
    std::vector<Item> items;
    std::vector<std::int32_t> oversize;  // ids
    int liveCount = 0;
};

template <typename Test, typename Visit>
void Broadphase::Walk(const Aabb& region, Test&& test, Visit&& visit) const {
    const std::int32_t qx0 = CellOf(region.min.x), qx1 = CellOf(region.max.x);
    const std::int32_t qz0 = CellOf(region.min.z), qz1 = CellOf(region.max.z);
    for (std::int32_t z = qz0; z <= qz1; ++z) {
        for (std::int32_t x = qx0; x <= qx1; ++x) {
            const Slot& slot = SlotAt(x, z);
            for (int start = 0; start < slot.count; start += kLanes) {
                const Block& block = slot.blocks[static_cast<size_t>(start / kLanes)];
                const int lanes = slot.count - start < kLanes ? slot.count - start : kLanes;
                // Reported from one cell only: the first of its overlap with the query.
                unsigned mask = test(block) & HomeMask(block, x, z, x == qx0, z == qz0) & ((1u << lanes) - 1u);
                while (mask) {
                    const int lane = __builtin_ctz(mask);
                    visit(static_cast<int>(block.id[lane]), block.tag[lane],
                          Aabb{{block.minX[lane], block.minY[lane], block.minZ[lane]},
                               {block.maxX[lane], block.maxY[lane], block.maxZ[lane]}});
                    mask &= mask - 1;
                }
            }
        }
    }
}

template <typename Visit>
void Broadphase::Query(const Aabb& region, Visit&& visit) const {
    if (!region.IsFinite())
        return;
    for (const std::int32_t id : oversize)
        if (items[static_cast<size_t>(id)].bounds.Overlaps(region))
            visit(static_cast<int>(id), items[static_cast<size_t>(id)].tag, items[static_cast<size_t>(id)].bounds);
    // A region this wide would meet the same slot twice: test every item instead.
    const std::int64_t limit = kGridSlots - oversizeCells;
    if (std::int64_t{CellOf(region.max.x)} - CellOf(region.min.x) >= limit ||
        std::int64_t{CellOf(region.max.z)} - CellOf(region.min.z) >= limit) {
        for (size_t id = 0; id < items.size(); ++id)
            if (items[id].live && items[id].oversizeIndex < 0 && items[id].bounds.Overlaps(region))
                visit(static_cast<int>(id), items[id].tag, items[id].bounds);
        return;
    }
    Walk(region, [&region](const Block& block) { return BoxMask(block, region); }, visit);
}

template <typename Visit>
void Broadphase::QuerySphere(Vec3 centre, float radius, Visit&& visit) const {
    const Aabb region = Aabb::Around(centre, Vec3(radius));
    if (!region.IsFinite())
        return;
    const float radius2 = radius * radius;
    for (const std::int32_t id : oversize)
        if (items[static_cast<size_t>(id)].bounds.SquaredDistance(centre) <= radius2)
            visit(static_cast<int>(id), items[static_cast<size_t>(id)].tag, items[static_cast<size_t>(id)].bounds);
    const std::int64_t limit = kGridSlots - oversizeCells;
    if (std::int64_t{CellOf(region.max.x)} - CellOf(region.min.x) >= limit ||
        std::int64_t{CellOf(region.max.z)} - CellOf(region.min.z) >= limit) {
        for (size_t id = 0; id < items.size(); ++id)
            if (items[id].live && items[id].oversizeIndex < 0 && items[id].bounds.SquaredDistance(centre) <= radius2)
                visit(static_cast<int>(id), items[id].tag, items[id].bounds);
        return;
    }
    const auto test = [centre, radius2](const Block& block) { return SphereMask(block, centre, radius2); };
    Walk(region, test, visit);
}

}  // namespace engine

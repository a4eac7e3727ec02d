// A uniform grid over the ground plane (x, z) that answers "which boxes overlap this region"
// in time proportional to what is near the region. Huge items go to a short side list
// instead of filling hundreds of cells.
//
// The grid wraps: cell (x, z) lives in slot (x mod 128, z mod 128), so it needs no world
// bounds and never rebuilds. Items far apart that share a slot are told apart by their AABB.
// An item spanning several cells is stored in each and reported from one of them only (the
// first cell of its overlap with the query), so no visited-marks are needed.
//
// A slot keeps its items in blocks of eight (BroadphaseLanes), tested eight at a time, with the
// exact oriented box where an item has one; each block also holds its entries' copies of the
// owners' payloads, so a hit needs no second lookup. A query reads the cells it visits and nothing else, and asks for all of
// their memory up front so that the cache misses overlap.
#pragma once

#include "engine/physics/Aabb.h"
#include "engine/physics/BroadphaseLanes.h"

#include <cassert>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {

template <typename Payload>
class Broadphase {
public:
    static constexpr int kGridSlots = 128;  // per side, a power of two
    static constexpr int kLanes = BroadphaseLanes::kLanes;

    // cellSize: world units, > 0. Items spanning more than oversizeCells cells along x or z
    // go to the side list ([Limit: 1 .. kGridSlots / 4]).
    explicit Broadphase(float cellSize = 4.f, int oversizeCells = 16)
        : cellSize(cellSize),
          inverseCellSize(1.f / cellSize),
          oversizeCells(oversizeCells),
          slots(static_cast<size_t>(kGridSlots) * kGridSlots) {
        assert(cellSize > 0 && "cell size must be positive");
        assert(oversizeCells >= 1 && oversizeCells <= kGridSlots / 4 && "oversize limit out of range");
    }

    // id >= 0, not yet inserted; `tag` and `payload` are the owner's, handed back with each hit.
    // With `box`, sphere queries test that exact box instead of the bounds.
    void Insert(int id, const Aabb& bounds, std::uint32_t tag, const Payload& payload,
                const OrientedBox* box = nullptr);
    void Move(int id, const Aabb& bounds, const Payload& payload, const OrientedBox* box = nullptr);  // id inserted
    void Remove(int id);                                                                              // id inserted
    bool Has(int id) const { return id >= 0 && id < static_cast<int>(items.size()) && items[id].live; }
    const Aabb& Bounds(int id) const { return items[static_cast<size_t>(id)].bounds; }

    // Calls visit(id, tag, bounds, payload, exact) once for every item whose AABB overlaps
    // `region` (touching counts); `exact` is false.
    template <typename Visit>
    void Query(const Aabb& region, Visit&& visit) const;
    // The same for every item that touches the sphere: items with a box are tested exactly
    // (`exact` true: it touches); the others by their AABB (`exact` false: the caller decides).
    template <typename Visit>
    void QuerySphere(Vec3 centre, float radius, Visit&& visit) const;

    float CellSize() const { return cellSize; }
    int OversizeCount() const { return static_cast<int>(oversize.size()); }
    int Count() const { return liveCount; }

private:
    // Eight entries and their payloads side by side: a hit reads memory the test just touched.
    struct Block {
        BroadphaseLanes lanes;
        Payload payload[kLanes]{};
    };
    struct Slot {
        std::vector<Block> blocks;  // entry i: block i / 8, lane i % 8
        int count = 0;              // entries, packed from lane 0 of block 0
    };
    struct Item {
        Aabb bounds;
        Payload payload{};
        OrientedBox box;
        bool hasBox = false;
        std::int32_t x0 = 0, z0 = 0, x1 = -1, z1 = -1;  // cells covered; empty for side-list items
        std::int32_t oversizeIndex = -1;
        std::uint32_t tag = 0;
        bool live = false;
        // Where its entry sits in each covered cell's slot, row by row: moves and removals go
        // straight to it instead of searching crowded slots.
        std::vector<std::int32_t> entries;

        size_t EntryOf(std::int32_t x, std::int32_t z) const {
            // (x, z) may be any cell that wraps onto one of ours: find ours.
            const std::int32_t column = (x - x0) & (kGridSlots - 1);
            const std::int32_t row = (z - z0) & (kGridSlots - 1);
            return static_cast<size_t>(row * (x1 - x0 + 1) + column);
        }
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
    bool TooWide(const Aabb& region) const {
        // A region this wide would meet the same slot twice: every item is tested instead.
        const std::int64_t limit = kGridSlots - oversizeCells;
        return std::int64_t{CellOf(region.max.x)} - CellOf(region.min.x) >= limit ||
               std::int64_t{CellOf(region.max.z)} - CellOf(region.min.z) >= limit;
    }
    void Place(int id);
    void Unplace(int id);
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

template <typename Payload>
template <typename Test, typename Visit>
void Broadphase<Payload>::Walk(const Aabb& region, Test&& test, Visit&& visit) const {
    const std::int32_t qx0 = CellOf(region.min.x), qx1 = CellOf(region.max.x);
    const std::int32_t qz0 = CellOf(region.min.z), qz1 = CellOf(region.max.z);
    // The cells' blocks lie apart in memory: ask for all of them before testing the first, so
    // the cache misses overlap instead of queueing one after another.
    for (std::int32_t z = qz0; z <= qz1; ++z)
        for (std::int32_t x = qx0; x <= qx1; ++x) {
            const Slot& slot = SlotAt(x, z);
            const char* bytes = reinterpret_cast<const char*>(slot.blocks.data());
            const size_t size = slot.blocks.size() * sizeof(Block);
            for (size_t offset = 0; offset < size; offset += 64)
                __builtin_prefetch(bytes + offset);
        }
    for (std::int32_t z = qz0; z <= qz1; ++z) {
        for (std::int32_t x = qx0; x <= qx1; ++x) {
            const Slot& slot = SlotAt(x, z);
            for (int start = 0; start < slot.count; start += kLanes) {
                const Block& entries = slot.blocks[static_cast<size_t>(start / kLanes)];
                const BroadphaseLanes& block = entries.lanes;
                const int lanes = slot.count - start < kLanes ? slot.count - start : kLanes;
                unsigned exact = 0;
                unsigned mask = test(block, exact) & block.HomeMask(x, z, x == qx0, z == qz0) & ((1u << lanes) - 1u);
                while (mask) {
                    const int lane = __builtin_ctz(mask);
                    visit(static_cast<int>(block.id[lane]), block.tag[lane], block.BoundsOf(lane),
                          entries.payload[lane], (exact >> lane & 1u) != 0);
                    mask &= mask - 1;
                }
            }
        }
    }
}

template <typename Payload>
template <typename Visit>
void Broadphase<Payload>::Query(const Aabb& region, Visit&& visit) const {
    if (!region.IsFinite())
        return;
    for (const std::int32_t id : oversize) {
        const Item& item = items[static_cast<size_t>(id)];
        if (item.bounds.Overlaps(region))
            visit(static_cast<int>(id), item.tag, item.bounds, item.payload, false);
    }
    if (TooWide(region)) {
        for (size_t id = 0; id < items.size(); ++id)
            if (items[id].live && items[id].oversizeIndex < 0 && items[id].bounds.Overlaps(region))
                visit(static_cast<int>(id), items[id].tag, items[id].bounds, items[id].payload, false);
        return;
    }
    Walk(
        region, [&region](const BroadphaseLanes& lanes, unsigned&) { return lanes.BoxMask(region); }, visit);
}

template <typename Payload>
template <typename Visit>
void Broadphase<Payload>::QuerySphere(Vec3 centre, float radius, Visit&& visit) const {
    const Aabb region = Aabb::Around(centre, Vec3(radius));
    if (!region.IsFinite())
        return;
    const float radius2 = radius * radius;
    // One item, tested exactly when it has a box.
    const auto single = [&](const Item& item, int id) {
        if (item.bounds.SquaredDistance(centre) > radius2)
            return;
        if (!item.hasBox)
            visit(id, item.tag, item.bounds, item.payload, false);
        else if (item.box.TouchesSphere(centre, radius))
            visit(id, item.tag, item.bounds, item.payload, true);
    };
    for (const std::int32_t id : oversize)
        single(items[static_cast<size_t>(id)], static_cast<int>(id));
    if (TooWide(region)) {
        for (size_t id = 0; id < items.size(); ++id)
            if (items[id].live && items[id].oversizeIndex < 0)
                single(items[id], static_cast<int>(id));
        return;
    }
    const auto test = [centre, radius2](const BroadphaseLanes& lanes, unsigned& exact) {
        exact = lanes.ExactLanes();
        // Lanes with a box: the exact test; the others: their bounds.
        const unsigned boxes = lanes.OrientedSphereMask(centre, radius2);
        return exact == (1u << kLanes) - 1u ? boxes : (boxes & exact) | (lanes.SphereMask(centre, radius2) & ~exact);
    };
    Walk(region, test, visit);
}

template <typename Payload>
void Broadphase<Payload>::Insert(int id, const Aabb& bounds, std::uint32_t tag, const Payload& payload,
                                 const OrientedBox* box) {
    assert(id >= 0 && "broadphase ids are indices");
    if (static_cast<size_t>(id) >= items.size())
        items.resize(static_cast<size_t>(id) + 1);
    Item& item = items[static_cast<size_t>(id)];
    assert(!item.live && "id inserted twice");
    item = Item{};
    item.bounds = bounds;
    item.payload = payload;
    item.hasBox = box != nullptr;
    if (box)
        item.box = *box;
    item.tag = tag;
    item.live = true;
    ++liveCount;
    Place(id);
}

template <typename Payload>
void Broadphase<Payload>::Move(int id, const Aabb& bounds, const Payload& payload, const OrientedBox* box) {
    assert(Has(id) && "moving an id that is not in the broadphase");
    Item& item = items[static_cast<size_t>(id)];
    item.hasBox = box != nullptr;
    if (box)
        item.box = *box;
    if (item.oversizeIndex < 0 && bounds.IsFinite()) {
        const std::int32_t x0 = CellOf(bounds.min.x), x1 = CellOf(bounds.max.x);
        const std::int32_t z0 = CellOf(bounds.min.z), z1 = CellOf(bounds.max.z);
        if (x0 == item.x0 && x1 == item.x1 && z0 == item.z0 && z1 == item.z1) {
            // Same cells (the common case for a small move): rewrite the copies in place.
            item.bounds = bounds;
            item.payload = payload;
            size_t k = 0;
            for (std::int32_t z = z0; z <= z1; ++z)
                for (std::int32_t x = x0; x <= x1; ++x, ++k) {
                    Slot& slot = SlotAt(x, z);
                    const std::int32_t i = item.entries[k];
                    Block& block = slot.blocks[static_cast<size_t>(i / kLanes)];
                    block.lanes.Write(i % kLanes, bounds, x0, z0, id, item.tag, box);
                    block.payload[i % kLanes] = payload;
                }
            return;
        }
    }
    Unplace(id);
    item.bounds = bounds;
    item.payload = payload;
    Place(id);
}

template <typename Payload>
void Broadphase<Payload>::Remove(int id) {
    assert(Has(id) && "removing an id that is not in the broadphase");
    Unplace(id);
    items[static_cast<size_t>(id)].live = false;
    --liveCount;
}

template <typename Payload>
void Broadphase<Payload>::Place(int id) {
    Item& item = items[static_cast<size_t>(id)];
    const Aabb& b = item.bounds;
    // Non-finite bounds (a transform gone NaN) sit on the side list, where no overlap matches.
    bool side = !b.IsFinite();
    std::int32_t x0 = 0, x1 = 0, z0 = 0, z1 = 0;
    if (!side) {
        x0 = CellOf(b.min.x), x1 = CellOf(b.max.x);
        z0 = CellOf(b.min.z), z1 = CellOf(b.max.z);
        side = std::int64_t{x1} - x0 >= oversizeCells || std::int64_t{z1} - z0 >= oversizeCells;
    }
    if (side) {
        item.x0 = item.z0 = 0;
        item.x1 = item.z1 = -1;
        item.oversizeIndex = static_cast<std::int32_t>(oversize.size());
        oversize.push_back(id);
        return;
    }
    item.x0 = x0, item.x1 = x1, item.z0 = z0, item.z1 = z1;
    item.oversizeIndex = -1;
    item.entries.clear();
    for (std::int32_t z = z0; z <= z1; ++z)
        for (std::int32_t x = x0; x <= x1; ++x) {
            Slot& slot = SlotAt(x, z);
            item.entries.push_back(slot.count);
            if (slot.count % kLanes == 0)
                slot.blocks.emplace_back();
            Block& block = slot.blocks[static_cast<size_t>(slot.count / kLanes)];
            block.lanes.Write(slot.count % kLanes, b, x0, z0, id, item.tag, item.hasBox ? &item.box : nullptr);
            block.payload[slot.count % kLanes] = item.payload;
            ++slot.count;
        }
}

template <typename Payload>
void Broadphase<Payload>::Unplace(int id) {
    Item& item = items[static_cast<size_t>(id)];
    if (item.oversizeIndex >= 0) {
        const std::int32_t last = oversize.back();
        oversize[static_cast<size_t>(item.oversizeIndex)] = last;
        items[static_cast<size_t>(last)].oversizeIndex = item.oversizeIndex;
        oversize.pop_back();
        item.oversizeIndex = -1;
        return;
    }
    size_t k = 0;
    for (std::int32_t z = item.z0; z <= item.z1; ++z) {
        for (std::int32_t x = item.x0; x <= item.x1; ++x, ++k) {
            Slot& slot = SlotAt(x, z);
            const std::int32_t found = item.entries[k];
            assert(found < slot.count && slot.blocks[static_cast<size_t>(found / kLanes)].lanes.id[found % kLanes] == id &&
                   "broadphase entry not where its item says");
            // The last entry fills the gap, so the slot stays packed; its item learns where it went.
            const std::int32_t last = slot.count - 1;
            if (found != last) {
                const Block& from = slot.blocks[static_cast<size_t>(last / kLanes)];
                Item& moved = items[static_cast<size_t>(from.lanes.id[last % kLanes])];
                moved.entries[moved.EntryOf(x, z)] = found;
                Block& to = slot.blocks[static_cast<size_t>(found / kLanes)];
                to.lanes.CopyLane(found % kLanes, from.lanes, last % kLanes);
                to.payload[found % kLanes] = from.payload[last % kLanes];
            }
            --slot.count;
            if (slot.count % kLanes == 0)
                slot.blocks.pop_back();
        }
    }
}

}  // namespace engine

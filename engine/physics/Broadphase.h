// A uniform grid over the ground plane (x, z) that answers "which boxes overlap this region"
// in time proportional to what is near the region. Items are ids with an AABB and a small
// payload that the grid copies next to the AABB, so a query reads each cell as one run of
// memory and seldom has to look anywhere else. Huge items go to a short side list instead of
// filling hundreds of cells.
//
// The grid wraps: cell (x, z) lives in slot (x mod 128, z mod 128), so it needs no world
// bounds and never rebuilds. Items far apart that share a slot are told apart by their AABB.
// An item spanning several cells is stored in each and reported from one of them only (the
// first cell of its overlap with the query), so no visited-marks are needed.
#pragma once

#include "engine/physics/Aabb.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {

template <typename Payload>
class Broadphase {
public:
    static constexpr int kGridSlots = 128;  // per side, a power of two

    struct Entry {
        Aabb bounds;
        std::int32_t firstX;  // first cell of the item, for the once-only rule
        std::int32_t firstZ;
        std::int32_t id;
        Payload payload;
    };

    // cellSize: world units, > 0. Items spanning more than oversizeCells cells along x or z
    // go to the side list ([Limit: 1 .. kGridSlots / 4]).
    explicit Broadphase(float cellSize = 4.f, int oversizeCells = 16)
        : cellSize(cellSize), inverseCellSize(1.f / cellSize), oversizeCells(oversizeCells),
          slots(static_cast<size_t>(kGridSlots) * kGridSlots) {
        assert(cellSize > 0 && "cell size must be positive");
        assert(oversizeCells >= 1 && oversizeCells <= kGridSlots / 4 && "oversize limit out of range");
    }

    void Insert(int id, const Aabb& bounds, const Payload& payload);  // id >= 0, not yet inserted
    void Move(int id, const Aabb& bounds, const Payload& payload);    // id inserted
    void Remove(int id);                                               // id inserted
    bool Has(int id) const { return id >= 0 && id < static_cast<int>(items.size()) && items[id].live; }

    // Calls visit(const Entry&) once for every item whose AABB overlaps `region` (touching
    // counts).
    template <typename Visit>
    void Query(const Aabb& region, Visit&& visit) const;

    float CellSize() const { return cellSize; }
    int OversizeCount() const { return static_cast<int>(oversize.size()); }
    int Count() const { return liveCount; }

private:
    struct Item {
        Entry entry;  // bounds and payload; in the side list, this copy is the one queried
        std::int32_t x0 = 0, z0 = 0, x1 = -1, z1 = -1;  // cells covered; empty for side-list items
        std::int32_t oversizeIndex = -1;
        bool live = false;
    };

    std::int32_t CellOf(float coordinate) const {
        // Clamped so that far-away (but finite) coordinates cannot overflow the cell index.
        const float cell = std::floor(coordinate * inverseCellSize);
        return static_cast<std::int32_t>(cell < -1e9f ? -1e9f : (cell > 1e9f ? 1e9f : cell));
    }
    std::vector<Entry>& Slot(std::int32_t x, std::int32_t z) {
        return slots[static_cast<size_t>((z & (kGridSlots - 1)) * kGridSlots + (x & (kGridSlots - 1)))];
    }
    const std::vector<Entry>& Slot(std::int32_t x, std::int32_t z) const {
        return slots[static_cast<size_t>((z & (kGridSlots - 1)) * kGridSlots + (x & (kGridSlots - 1)))];
    }
    void Place(int id);
    void Unplace(int id);

    float cellSize;
    float inverseCellSize;
    int oversizeCells;
    std::vector<std::vector<Entry>> slots;
    std::vector<Item> items;
    std::vector<std::int32_t> oversize;  // ids
    int liveCount = 0;
};

template <typename Payload>
template <typename Visit>
void Broadphase<Payload>::Query(const Aabb& region, Visit&& visit) const {
    if (!region.IsFinite())
        return;
    for (const std::int32_t id : oversize)
        if (items[static_cast<size_t>(id)].entry.bounds.Overlaps(region))
            visit(items[static_cast<size_t>(id)].entry);
    const std::int32_t qx0 = CellOf(region.min.x), qx1 = CellOf(region.max.x);
    const std::int32_t qz0 = CellOf(region.min.z), qz1 = CellOf(region.max.z);
    // A region this wide would meet the same slot twice: test every item instead.
    const std::int64_t limit = kGridSlots - oversizeCells;
    if (std::int64_t{qx1} - qx0 >= limit || std::int64_t{qz1} - qz0 >= limit) {
        for (const Item& item : items)
            if (item.live && item.oversizeIndex < 0 && item.entry.bounds.Overlaps(region))
                visit(item.entry);
        return;
    }
    for (std::int32_t z = qz0; z <= qz1; ++z) {
        for (std::int32_t x = qx0; x <= qx1; ++x) {
            for (const Entry& entry : Slot(x, z)) {
                const bool home = ((entry.firstX > qx0 ? entry.firstX : qx0) == x) &
                                  ((entry.firstZ > qz0 ? entry.firstZ : qz0) == z);
                if (home & entry.bounds.OverlapsBranchless(region))
                    visit(entry);
            }
        }
    }
}

template <typename Payload>
void Broadphase<Payload>::Insert(int id, const Aabb& bounds, const Payload& payload) {
    assert(id >= 0 && "broadphase ids are indices");
    if (static_cast<size_t>(id) >= items.size())
        items.resize(static_cast<size_t>(id) + 1);
    Item& item = items[static_cast<size_t>(id)];
    assert(!item.live && "id inserted twice");
    item = Item{};
    item.entry.bounds = bounds;
    item.entry.id = id;
    item.entry.payload = payload;
    item.live = true;
    ++liveCount;
    Place(id);
}

template <typename Payload>
void Broadphase<Payload>::Move(int id, const Aabb& bounds, const Payload& payload) {
    assert(Has(id) && "moving an id that is not in the broadphase");
    Item& item = items[static_cast<size_t>(id)];
    if (item.oversizeIndex < 0 && bounds.IsFinite()) {
        const std::int32_t x0 = CellOf(bounds.min.x), x1 = CellOf(bounds.max.x);
        const std::int32_t z0 = CellOf(bounds.min.z), z1 = CellOf(bounds.max.z);
        if (x0 == item.x0 && x1 == item.x1 && z0 == item.z0 && z1 == item.z1) {
            // Same cells (the common case for a small move): refresh the copies in place.
            item.entry.bounds = bounds;
            item.entry.payload = payload;
            for (std::int32_t z = z0; z <= z1; ++z)
                for (std::int32_t x = x0; x <= x1; ++x)
                    for (Entry& entry : Slot(x, z))
                        if (entry.id == id) {
                            entry.bounds = bounds;
                            entry.payload = payload;
                            break;
                        }
            return;
        }
    }
    Unplace(id);
    item.entry.bounds = bounds;
    item.entry.payload = payload;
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
    const Aabb& b = item.entry.bounds;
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
    item.entry.firstX = x0;
    item.entry.firstZ = z0;
    for (std::int32_t z = z0; z <= z1; ++z)
        for (std::int32_t x = x0; x <= x1; ++x)
            Slot(x, z).push_back(item.entry);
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
    for (std::int32_t z = item.z0; z <= item.z1; ++z) {
        for (std::int32_t x = item.x0; x <= item.x1; ++x) {
            std::vector<Entry>& slot = Slot(x, z);
            const auto found = std::find_if(slot.begin(), slot.end(), [id](const Entry& e) { return e.id == id; });
            assert(found != slot.end() && "broadphase entry missing from a cell it covers");
            *found = slot.back();
            slot.pop_back();
        }
    }
}

}  // namespace engine

// Grid bookkeeping: placing an item in the cells it covers and taking it out again.
#include "engine/physics/Broadphase.h"

#include <algorithm>
#include <cassert>

namespace engine {

Broadphase::Broadphase(float cell, int oversize)
    : cellSize(cell), inverseCellSize(1.f / cell), oversizeCells(oversize),
      slots(static_cast<size_t>(kGridSlots) * kGridSlots) {
    assert(cell > 0 && "cell size must be positive");
    assert(oversize >= 1 && oversize <= kGridSlots / 4 && "oversize limit out of range");
}

void Broadphase::Insert(int id, const Aabb& bounds) {
    assert(id >= 0 && "broadphase ids are indices");
    if (static_cast<size_t>(id) >= items.size())
        items.resize(static_cast<size_t>(id) + 1);
    Item& item = items[static_cast<size_t>(id)];
    assert(!item.live && "id inserted twice");
    item = Item{};
    item.bounds = bounds;
    item.live = true;
    ++liveCount;
    Place(id);
}

void Broadphase::Move(int id, const Aabb& bounds) {
    assert(Has(id) && "moving an id that is not in the broadphase");
    Item& item = items[static_cast<size_t>(id)];
    const bool wasOversize = item.oversizeIndex >= 0;
    if (!wasOversize && bounds.IsFinite()) {
        const std::int32_t x0 = CellOf(bounds.min.x), x1 = CellOf(bounds.max.x);
        const std::int32_t z0 = CellOf(bounds.min.z), z1 = CellOf(bounds.max.z);
        if (x0 == item.x0 && x1 == item.x1 && z0 == item.z0 && z1 == item.z1) {
            // Same cells (the common case for a small move): refresh the copies in place.
            item.bounds = bounds;
            for (std::int32_t z = z0; z <= z1; ++z)
                for (std::int32_t x = x0; x <= x1; ++x)
                    for (Entry& entry : Slot(x, z))
                        if (entry.id == id) {
                            entry.bounds = bounds;
                            break;
                        }
            return;
        }
    }
    Unplace(id);
    item.bounds = bounds;
    Place(id);
}

void Broadphase::Remove(int id) {
    assert(Has(id) && "removing an id that is not in the broadphase");
    Unplace(id);
    items[static_cast<size_t>(id)].live = false;
    --liveCount;
}

void Broadphase::Place(int id) {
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
    for (std::int32_t z = z0; z <= z1; ++z)
        for (std::int32_t x = x0; x <= x1; ++x)
            Slot(x, z).push_back(Entry{b, x0, z0, id});
}

void Broadphase::Unplace(int id) {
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

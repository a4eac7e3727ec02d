// A uniform grid over the ground plane (x, z) that answers "which boxes overlap this region"
// in time proportional to what is near the region. Items are ids with an AABB; huge items go
// to a short side list instead of filling hundreds of cells.
//
// The grid wraps: cell (x, z) lives in slot (x mod 128, z mod 128), so it needs no world
// bounds and never rebuilds. Items far apart that share a slot are told apart by their AABB.
// An item spanning several cells is stored in each and reported from one of them only (the
// first cell of its overlap with the query), so no visited-marks are needed.
#pragma once

#include "engine/physics/Aabb.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {

class Broadphase {
public:
    static constexpr int kGridSlots = 128;  // per side, a power of two

    // cellSize: world units, > 0. Items spanning more than oversizeCells cells along x or z
    // go to the side list ([Limit: 1 .. kGridSlots / 4]).
    explicit Broadphase(float cellSize = 4.f, int oversizeCells = 16);

    void Insert(int id, const Aabb& bounds);  // id >= 0, not yet inserted
    void Move(int id, const Aabb& bounds);    // id inserted
    void Remove(int id);                      // id inserted
    bool Has(int id) const { return id >= 0 && id < static_cast<int>(items.size()) && items[id].live; }

    // Calls visit(id) once for every item whose AABB overlaps `region` (touching counts).
    template <typename Visit>
    void Query(const Aabb& region, Visit&& visit) const;

    float CellSize() const { return cellSize; }
    int OversizeCount() const { return static_cast<int>(oversize.size()); }
    int Count() const { return liveCount; }

private:
    struct Entry {
        Aabb bounds;
        std::int32_t firstX;  // first cell of the item, for the once-only rule
        std::int32_t firstZ;
        std::int32_t id;
    };
    struct Item {
        Aabb bounds;
        std::int32_t x0 = 0, z0 = 0, x1 = -1, z1 = -1;  // cells covered; empty for side-list items
        std::int32_t oversizeIndex = -1;
        bool live = false;
    };

    std::int32_t CellOf(float coordinate) const;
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
    std::vector<std::int32_t> oversize;
    int liveCount = 0;
};

inline std::int32_t Broadphase::CellOf(float coordinate) const {
    // Clamped so that far-away (but finite) coordinates cannot overflow the cell index.
    const float cell = std::floor(coordinate * inverseCellSize);
    return static_cast<std::int32_t>(cell < -1e9f ? -1e9f : (cell > 1e9f ? 1e9f : cell));
}

template <typename Visit>
void Broadphase::Query(const Aabb& region, Visit&& visit) const {
    if (!region.IsFinite())
        return;
    for (const std::int32_t id : oversize)
        if (items[static_cast<size_t>(id)].bounds.Overlaps(region))
            visit(static_cast<int>(id));
    const std::int32_t qx0 = CellOf(region.min.x), qx1 = CellOf(region.max.x);
    const std::int32_t qz0 = CellOf(region.min.z), qz1 = CellOf(region.max.z);
    // A region this wide would meet the same slot twice: test every item instead.
    const std::int64_t limit = kGridSlots - oversizeCells;
    if (std::int64_t{qx1} - qx0 >= limit || std::int64_t{qz1} - qz0 >= limit) {
        for (size_t id = 0; id < items.size(); ++id)
            if (items[id].live && items[id].oversizeIndex < 0 && items[id].bounds.Overlaps(region))
                visit(static_cast<int>(id));
        return;
    }
    for (std::int32_t z = qz0; z <= qz1; ++z) {
        for (std::int32_t x = qx0; x <= qx1; ++x) {
            for (const Entry& entry : Slot(x, z)) {
                if (!entry.bounds.Overlaps(region))
                    continue;
                if ((entry.firstX > qx0 ? entry.firstX : qx0) != x || (entry.firstZ > qz0 ? entry.firstZ : qz0) != z)
                    continue;
                visit(static_cast<int>(entry.id));
            }
        }
    }
}

}  // namespace engine

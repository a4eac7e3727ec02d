// Grid bookkeeping: placing an item in the cells it covers and taking it out again.
#include "engine/physics/Broadphase.h"

#include <cassert>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

// Files item boxes by id in a grid over x and z, where each cell an item covers gets a copy of its
// box in a slot's blocks of kLanes. Items that cover too many cells go on the oversize list
// instead. Insert, Move and Remove work through Place and Unplace; Place records in the item where
// it stands, and Unplace relies on that record. The mask functions test one block against a query
// and return a bit for each lane.
Broadphase::Broadphase(float cell, int oversize)
    : cellSize(cell), inverseCellSize(1.f / cell), oversizeCells(oversize),
      slots(static_cast<size_t>(kGridSlots) * kGridSlots) {
    assert(cell > 0 && "cell size must be positive");
    assert(oversize >= 1 && oversize <= kGridSlots / 4 && "oversize limit out of range");
}

#if defined(__SSE2__)

// Picks the lanes whose item should be reported from this cell, so that a query over several cells
// reports it once. Take an item covering columns 3 to 5 and a query of columns 4 to 6: at 4, the
// first column, 3 <= 4 passes; at 5, 3 is not 5.
unsigned Broadphase::HomeMask(const Block& block, std::int32_t x, std::int32_t z, bool firstColumn, bool firstRow) {
    // An item's home along x is its first cell, or the query's first column if it starts before.
    const __m128i cellX = _mm_set1_epi32(x), nextX = _mm_set1_epi32(x + 1);
    const __m128i cellZ = _mm_set1_epi32(z), nextZ = _mm_set1_epi32(z + 1);
    unsigned bits = 0;
    // Four lanes a pass: a pass that starts at lane 4 fills bits 4 to 7. kLanes must be a multiple
    // of 4, or the loads would run past the arrays.
    for (int half = 0; half < kLanes; half += 4) {
        const __m128i fx = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block.firstX + half));
        const __m128i fz = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block.firstZ + half));
        const __m128i homeX = firstColumn ? _mm_cmplt_epi32(fx, nextX) : _mm_cmpeq_epi32(fx, cellX);
        const __m128i homeZ = firstRow ? _mm_cmplt_epi32(fz, nextZ) : _mm_cmpeq_epi32(fz, cellZ);
        bits |= static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(_mm_and_si128(homeX, homeZ)))) << half;
    }
    return bits;
}

// Boxes that only touch count as overlapping, as in Aabb::Overlaps. Bits of lanes past the slot's
// count mean nothing, since Unplace leaves old values there.
unsigned Broadphase::BoxMask(const Block& block, const Aabb& region) {
    unsigned bits = 0;
    for (int half = 0; half < kLanes; half += 4) {
        const auto axis = [&](const float* low, const float* high, float regionLow, float regionHigh) {
            return _mm_and_ps(_mm_cmple_ps(_mm_loadu_ps(low + half), _mm_set1_ps(regionHigh)),
                              _mm_cmpge_ps(_mm_loadu_ps(high + half), _mm_set1_ps(regionLow)));
        };
        const __m128 overlap = _mm_and_ps(_mm_and_ps(axis(block.minX, block.maxX, region.min.x, region.max.x),
                                                     axis(block.minY, block.maxY, region.min.y, region.max.y)),
                                          axis(block.minZ, block.maxZ, region.min.z, region.max.z));
        bits |= static_cast<unsigned>(_mm_movemask_ps(overlap)) << half;
    }
    return bits;
}

// Compares the squared distance from centre to box with radius2, the radius already squared. For a
// box from 2 to 5 on an axis, centre 0 adds 2 * 2 = 4 and centre 3, inside, adds 0.
unsigned Broadphase::SphereMask(const Block& block, Vec3 centre, float radius2) {
    unsigned bits = 0;
    const __m128 zero = _mm_setzero_ps();
    for (int half = 0; half < kLanes; half += 4) {
        const auto outside = [&](const float* low, const float* high, float c) {
            const __m128 centreLane = _mm_set1_ps(c);
            const __m128 excess = _mm_max_ps(_mm_sub_ps(_mm_loadu_ps(low + half), centreLane),
                                             _mm_sub_ps(centreLane, _mm_loadu_ps(high + half)));
            const __m128 positive = _mm_max_ps(excess, zero);
            return _mm_mul_ps(positive, positive);
        };
        const __m128 squared = _mm_add_ps(_mm_add_ps(outside(block.minX, block.maxX, centre.x),
                                                     outside(block.minY, block.maxY, centre.y)),
                                          outside(block.minZ, block.maxZ, centre.z));
        bits |= static_cast<unsigned>(_mm_movemask_ps(_mm_cmple_ps(squared, _mm_set1_ps(radius2)))) << half;
    }
    return bits;
}

#else

// The same three tests lane by lane for builds without SSE2; a rule changed in one set has to be
// changed in the other.
unsigned Broadphase::HomeMask(const Block& block, std::int32_t x, std::int32_t z, bool firstColumn, bool firstRow) {
    unsigned bits = 0;
    for (int lane = 0; lane < kLanes; ++lane) {
        const bool homeX = firstColumn ? block.firstX[lane] <= x : block.firstX[lane] == x;
        const bool homeZ = firstRow ? block.firstZ[lane] <= z : block.firstZ[lane] == z;
        bits |= static_cast<unsigned>(homeX & homeZ) << lane;
    }
    return bits;
}

unsigned Broadphase::BoxMask(const Block& block, const Aabb& region) {
    unsigned bits = 0;
    for (int lane = 0; lane < kLanes; ++lane) {
        const bool overlap = (block.minX[lane] <= region.max.x) & (block.maxX[lane] >= region.min.x) &
                             (block.minY[lane] <= region.max.y) & (block.maxY[lane] >= region.min.y) &
                             (block.minZ[lane] <= region.max.z) & (block.maxZ[lane] >= region.min.z);
        bits |= static_cast<unsigned>(overlap) << lane;
    }
    return bits;
}

unsigned Broadphase::SphereMask(const Block& block, Vec3 centre, float radius2) {
    unsigned bits = 0;
    for (int lane = 0; lane < kLanes; ++lane) {
        const Aabb bounds{{block.minX[lane], block.minY[lane], block.minZ[lane]},
                          {block.maxX[lane], block.maxY[lane], block.maxZ[lane]}};
        bits |= static_cast<unsigned>(bounds.SquaredDistance(centre) <= radius2) << lane;
    }
    return bits;
}

#endif

// firstX and firstZ are the item's first cell, not the cell of this slot: every copy carries the
// same pair, which is what HomeMask compares.
void Broadphase::Write(Block& block, int lane, const Aabb& b, std::int32_t firstX, std::int32_t firstZ, int id,
                       std::uint32_t tag) {
    block.minX[lane] = b.min.x;
    block.maxX[lane] = b.max.x;
    block.minY[lane] = b.min.y;
    block.maxY[lane] = b.max.y;
    block.minZ[lane] = b.min.z;
    block.maxZ[lane] = b.max.z;
    block.firstX[lane] = firstX;
    block.firstZ[lane] = firstZ;
    block.id[lane] = id;
    block.tag[lane] = tag;
}

void Broadphase::Insert(int id, const Aabb& bounds, std::uint32_t tag) {
    assert(id >= 0 && "broadphase ids are indices");
    if (static_cast<size_t>(id) >= items.size())
        items.resize(static_cast<size_t>(id) + 1);
    Item& item = items[static_cast<size_t>(id)];
    assert(!item.live && "id inserted twice");
    item = Item{};
    item.bounds = bounds;
    item.tag = tag;
    item.live = true;
    ++liveCount;
    Place(id);
}

void Broadphase::Move(int id, const Aabb& bounds) {
    assert(Has(id) && "moving an id that is not in the broadphase");
    Item& item = items[static_cast<size_t>(id)];
    // Items on the oversize list always take the long way, so one that has shrunk gets back into
    // the grid.
    if (item.oversizeIndex < 0 && bounds.IsFinite()) {
        const std::int32_t x0 = CellOf(bounds.min.x), x1 = CellOf(bounds.max.x);
        const std::int32_t z0 = CellOf(bounds.min.z), z1 = CellOf(bounds.max.z);
        if (x0 == item.x0 && x1 == item.x1 && z0 == item.z0 && z1 == item.z1) {
            // Same cells (the common case for a small move): rewrite the copies in place.
            item.bounds = bounds;
            for (std::int32_t z = z0; z <= z1; ++z)
                for (std::int32_t x = x0; x <= x1; ++x) {
                    Slot& slot = SlotAt(x, z);
                    for (int i = 0; i < slot.count; ++i) {
                        Block& block = slot.blocks[static_cast<size_t>(i / kLanes)];
                        if (block.id[i % kLanes] == id) {
                            Write(block, i % kLanes, bounds, x0, z0, id, item.tag);
                            break;
                        }
                    }
                }
            return;
        }
    }
    // Unplace comes first, while the item still records the cells it was put in.
    Unplace(id);
    item.bounds = bounds;
    Place(id);
}

void Broadphase::Remove(int id) {
    assert(Has(id) && "removing an id that is not in the broadphase");
    Unplace(id);
    // The entry stays, marked dead, so other ids keep their index and this one can be inserted
    // again.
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
        // The difference is one less than the number of cells: with a limit of 4, cells 3 to 6
        // stay in the grid and 3 to 7 do not. It is taken in 64 bits because far-apart cells could
        // overflow 32.
        side = std::int64_t{x1} - x0 >= oversizeCells || std::int64_t{z1} - z0 >= oversizeCells;
    }
    if (side) {
        // An empty range, so a loop over the item's cells does nothing.
        item.x0 = item.z0 = 0;
        item.x1 = item.z1 = -1;
        item.oversizeIndex = static_cast<std::int32_t>(oversize.size());
        oversize.push_back(id);
        return;
    }
    item.x0 = x0, item.x1 = x1, item.z0 = z0, item.z1 = z1;
    item.oversizeIndex = -1;
    for (std::int32_t z = z0; z <= z1; ++z)
        for (std::int32_t x = x0; x <= x1; ++x) {
            Slot& slot = SlotAt(x, z);
            if (slot.count % kLanes == 0)
                slot.blocks.emplace_back();
            Write(slot.blocks[static_cast<size_t>(slot.count / kLanes)], slot.count % kLanes, b, x0, z0, id, item.tag);
            ++slot.count;
        }
}

void Broadphase::Unplace(int id) {
    Item& item = items[static_cast<size_t>(id)];
    if (item.oversizeIndex >= 0) {
        const std::int32_t last = oversize.back();
        // The last id takes the freed place and is told its new index. When the item is itself the
        // last, that write sets its own index, so the reset to -1 has to come after.
        oversize[static_cast<size_t>(item.oversizeIndex)] = last;
        items[static_cast<size_t>(last)].oversizeIndex = item.oversizeIndex;
        oversize.pop_back();
        item.oversizeIndex = -1;
        return;
    }
    for (std::int32_t z = item.z0; z <= item.z1; ++z) {
        for (std::int32_t x = item.x0; x <= item.x1; ++x) {
            Slot& slot = SlotAt(x, z);
            int found = -1;
            for (int i = 0; i < slot.count && found < 0; ++i)
                if (slot.blocks[static_cast<size_t>(i / kLanes)].id[i % kLanes] == id)
                    found = i;
            assert(found >= 0 && "broadphase entry missing from a cell it covers");
            // The last item fills the gap, so the slot stays packed.
            const int last = slot.count - 1;
            const Block& from = slot.blocks[static_cast<size_t>(last / kLanes)];
            const int lane = last % kLanes;
            const Aabb moved{{from.minX[lane], from.minY[lane], from.minZ[lane]},
                             {from.maxX[lane], from.maxY[lane], from.maxZ[lane]}};
            Write(slot.blocks[static_cast<size_t>(found / kLanes)], found % kLanes, moved, from.firstX[lane],
                  from.firstZ[lane], from.id[lane], from.tag[lane]);
            --slot.count;
            // The last block has just emptied: if kLanes is 8, going from 9 items to 8 drops the
            // second block. The reference named from points into that block and must not be used
            // after this.
            if (slot.count % kLanes == 0)
                slot.blocks.pop_back();
        }
    }
}

}  // namespace engine

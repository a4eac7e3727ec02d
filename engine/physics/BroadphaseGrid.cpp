// The broadphase's entries: where each item goes, and how rows make and give back room as
// items come, move and go. The queries are in BroadphaseQuery.cpp.
#include "engine/physics/BroadphaseGrid.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

namespace engine {

Broadphase::Broadphase(float cellSize, int oversizeCells, Path path)
    : grid(std::make_unique<Grid>(cellSize, oversizeCells, path == Path::Fastest)) {}

Broadphase::~Broadphase() = default;

void Broadphase::Insert(int id, const Aabb& bounds, std::uint32_t tag, const OrientedBox* box) {
    grid->Insert(id, bounds, tag, box);
}
void Broadphase::Move(int id, const Aabb& bounds, const OrientedBox* box) {
    grid->Move(id, bounds, box);
}
void Broadphase::Remove(int id) {
    grid->Remove(id);
}
bool Broadphase::Has(int id) const {
    return grid->Has(id);
}
const Aabb& Broadphase::Bounds(int id) const {
    return grid->items[static_cast<size_t>(id)].bounds;
}
std::span<const BroadphaseHit> Broadphase::Query(const Aabb& region, std::vector<BroadphaseHit>& hits) const {
    grid->Query(region, hits);
    return hits;
}
std::span<const BroadphaseHit> Broadphase::QuerySphere(Vec3 centre, float radius,
                                                       std::vector<BroadphaseHit>& hits) const {
    grid->QuerySphere(centre, radius, hits);
    return hits;
}
void Broadphase::Compact() {
    grid->Compact();
}
bool Broadphase::Scattered() const {
    return grid->Scattered();
}
float Broadphase::CellSize() const {
    return grid->levels[0].cellSize;
}
int Broadphase::OversizeCount() const {
    return static_cast<int>(grid->sideRow.Count());
}
int Broadphase::Count() const {
    return grid->liveCount;
}

Broadphase::Grid::Grid(float cellSize, int oversizeCells, bool wide) : wide(wide) {
    assert(cellSize > 0 && "cell size must be positive");
    assert(oversizeCells >= 1 && "oversize limit out of range");
    float cell = cellSize;
    const float widest = cellSize * static_cast<float>(oversizeCells);
    do {
        Level& level = levels[static_cast<size_t>(levelCount++)];
        level.cellSize = std::min(cell, widest);
        level.inverseCellSize = 1.f / level.cellSize;
        level.inverseSlotSize = static_cast<float>(kSlotsPerCell) / level.cellSize;
        level.rows.resize(kGridSlots);
        cell *= 4;
    } while (levels[static_cast<size_t>(levelCount - 1)].cellSize < widest && levelCount < kMaxLevels);
}

Broadphase::Grid::Home Broadphase::Grid::HomeOf(const Aabb& bounds) const {
    // Non-finite bounds (a transform gone NaN) sit on the side list, where no overlap matches.
    if (!bounds.IsFinite())
        return {};
    const Aabb coarse = Coarse(bounds);
    const float width = std::max(coarse.max.x - coarse.min.x, coarse.max.z - coarse.min.z) * (1 + kSlack);
    for (int l = 0; l < levelCount; ++l) {
        const Level& level = levels[static_cast<size_t>(l)];
        if (width <= level.cellSize)
            return {l, CellOf(coarse.min.x, level.inverseSlotSize), CellOf(coarse.min.z, level.inverseCellSize), width};
    }
    return {};
}

void Broadphase::Grid::Insert(int id, const Aabb& bounds, std::uint32_t tag, const OrientedBox* box) {
    assert(id >= 0 && id <= kMaxId && "broadphase ids are small indices");
    if (static_cast<size_t>(id) >= items.size())
        items.resize(static_cast<size_t>(id) + 1);
    Item& item = items[static_cast<size_t>(id)];
    assert(!item.live && "id inserted twice");
    item = Item{};
    item.bounds = bounds;
    item.hasBox = box != nullptr;
    if (box)
        item.box = *box;
    item.live = true;
    item.tag = tag;
    ++liveCount;
    // Room for a query's hits: every item (a query meets each at most once), and the last
    // group's spare lanes past them. Kept here, so that no query checks it.
    const size_t room = static_cast<size_t>(liveCount) + 2 * kSpare;
    if (hitRefs.size() < room) {
        hitRefs.resize(2 * room);
        hitTags.resize(2 * room);
    }
    Place(id);
}

void Broadphase::Grid::Move(int id, const Aabb& bounds, const OrientedBox* box) {
    assert(Has(id) && "moving an id that is not in the broadphase");
    Item& item = items[static_cast<size_t>(id)];
    // Whether the entry changes only where its box is: a plain move keeps the turn, the size,
    // and the kind of test.
    const bool shifted = item.hasBox == (box != nullptr) &&
                         (!box || (box->axes == item.box.axes && box->halfExtents == item.box.halfExtents &&
                                   BroadphaseBox::Exact(*box) == item.Exact()));
    item.hasBox = box != nullptr;
    if (box)
        item.box = *box;
    const Home home = HomeOf(bounds);
    if (home.level >= 0 && home == Home{item.level, item.x, item.z, 0}) {
        // The same cell (the common case for a small move): rewrite the entry in place, only
        // its centre if nothing else changed (three columns instead of all of them).
        item.bounds = bounds;
        Level& level = levels[static_cast<size_t>(home.level)];
        level.widest = std::max(level.widest, home.width);
        if (shifted) {
            const Vec3 centre = item.Exact() ? item.box.center : Coarse(item.bounds).Center();
            for (int axis = 0; axis < 3; ++axis)
                FieldAt(BroadphaseColumns::ColumnOf(BroadphaseBox::kCentre + axis), item.entry) = centre[axis];
        } else {
            WriteEntry(item.entry, id);
        }
        return;
    }
    if (home.level >= 0 && home.level == item.level && SlotOf(home.z) == SlotOf(item.z)) {
        // Along its row (the common case for a move out of its cell): the hole it leaves is
        // the nearest one for its new slot, so only the slots between shift.
        Level& level = levels[static_cast<size_t>(home.level)];
        level.widest = std::max(level.widest, home.width);
        item.bounds = bounds;
        Row& row = level.rows[SlotOf(home.z)];
        Close(row, SlotOf(item.x), item.entry);
        item.x = home.x, item.z = home.z;
        item.entry = Open(row, SlotOf(home.x));
        WriteEntry(item.entry, id);
        return;
    }
    Unplace(id);
    item.bounds = bounds;
    Place(id);
}

void Broadphase::Grid::Remove(int id) {
    assert(Has(id) && "removing an id that is not in the broadphase");
    Unplace(id);
    items[static_cast<size_t>(id)].live = false;
    --liveCount;
}

std::uint32_t Broadphase::Grid::Take(std::uint32_t lanes) {
    const std::uint32_t at = PlaceRun(taken, lanes);
    const size_t pages = columns.size() / BroadphaseColumns::kPageFloats;
    const size_t needed = (static_cast<size_t>(at) + lanes + kPageLanes - 1) / kPageLanes;
    if (needed > pages) {
        // Pages follow one another: growing keeps every position where it is.
        const size_t grown = std::max(2 * pages, needed);
        columns.resize(grown * BroadphaseColumns::kPageFloats, 0.f);
        view.pool = columns.data();
        entryIds.resize(grown * kPageLanes, -1);
    }
    taken = at + lanes;
    return at;
}

void Broadphase::Grid::CopyFields(const float* source, std::uint32_t from, float* target, std::uint32_t to,
                                  std::uint32_t count) {
    // In pieces that lie in one page of each.
    while (count > 0) {
        const auto piece = static_cast<std::uint32_t>(std::min<size_t>(
            count, std::min(BroadphaseColumns::PageEnd(from) - from, BroadphaseColumns::PageEnd(to) - to)));
        const size_t source0 = BroadphaseColumns::Offset(from), target0 = BroadphaseColumns::Offset(to);
        for (int c = 0; c < kColumns; ++c) {
            const size_t column = static_cast<size_t>(c) * BroadphaseColumns::kColumnStride;
            std::copy_n(source + source0 + column, piece, target + target0 + column);
        }
        from += piece, to += piece, count -= piece;
    }
}

void Broadphase::Grid::WriteEntry(std::uint32_t entry, int id) {
    Item& item = items[static_cast<size_t>(id)];
    BroadphaseBox box;
    const bool open = !item.Exact();
    if (open)
        box.SetOpen(Coarse(item.bounds).Center(), item.tag);
    else
        box.Set(item.box, item.tag);
    const bool tilted = !open && !BroadphaseBox::Upright(item.box);
    if (item.level >= 0) {  // the side list's entries are never scanned: no counts
        Level& level = levels[static_cast<size_t>(item.level)];
        level.open += (open ? 1 : 0) - (item.open ? 1 : 0);
        level.tilted += (tilted ? 1 : 0) - (item.tilted ? 1 : 0);
        item.open = open, item.tilted = tilted;
    }
    for (int field = 0; field < BroadphaseBox::kFields; ++field)
        if (field != BroadphaseBox::kUnused && field != BroadphaseBox::kUnused + 1)
            FieldAt(BroadphaseColumns::ColumnOf(field), entry) = box.f[field];
    entryIds[entry] = id;
}

void Broadphase::Grid::MoveEntry(std::uint32_t from, std::uint32_t to) {
    float* pool = columns.data();
    const size_t source = BroadphaseColumns::Offset(from), target = BroadphaseColumns::Offset(to);
    for (int c = 0; c < kColumns; ++c) {
        const size_t column = static_cast<size_t>(c) * BroadphaseColumns::kColumnStride;
        pool[target + column] = pool[source + column];
    }
    entryIds[to] = entryIds[from];
    items[static_cast<size_t>(entryIds[to])].entry = to;
}

void Broadphase::Grid::MarkHole(std::uint32_t position) {
    // Infinitely negative half extents: every excess is infinite, so no sphere touches it.
    FieldAt(BroadphaseColumns::ColumnOf(BroadphaseBox::kHalfX), position) = -INFINITY;
    // Upright, so that a group of upright boxes with a hole among them keeps the short test.
    const std::uint32_t upright = ~0u;
    std::memcpy(&FieldAt(BroadphaseColumns::ColumnOf(BroadphaseBox::kUpright), position), &upright, sizeof upright);
    entryIds[position] = -1;
}

void Broadphase::Grid::Grow(Row& row) {
    // At the pool's end, slot by slot without the holes; the old run is abandoned until Compact.
    const std::uint32_t count = row.Count();
    const std::uint32_t capacity = std::max<std::uint32_t>(8, 2 * count);
    const std::uint32_t base = Take(capacity);
    std::uint32_t next = base + (capacity - count) / 2;
    for (int t = 0; t < kGridSlots; ++t) {
        const std::uint32_t first = row.base + row.start[t];
        const std::uint32_t entries = row.start[t + 1] - row.start[t] - row.HolesIn(t);
        row.start[t] = next - base;
        for (std::uint32_t k = 0; k < entries; ++k)
            MoveEntry(first + k, next++);
    }
    row.holes.clear();
    row.start[kGridSlots] = next - base;
    abandoned += row.capacity - row.holeCount;  // the holes were counted already
    row.holeCount = 0;
    row.base = base;
    row.capacity = capacity;
}

std::uint32_t Broadphase::Grid::Open(Row& row, std::uint32_t slot) {
    if (row.holeCount > 0 && row.holes[slot] > 0) {
        // The slot's first hole, just past its entries.
        --row.holes[slot], --row.holeCount, --abandoned;
        return row.base + row.start[slot + 1] - row.holes[slot] - 1;
    }
    if (row.holeCount == 0 && row.Lanes() == row.capacity)
        Grow(row);
    // The nearest slot with a hole on each side, or the row's end there if it has room.
    constexpr std::uint32_t kNone = UINT32_MAX;
    std::uint32_t before = kNone, after = kNone;
    if (row.holeCount > 0) {
        for (std::uint32_t t = slot; t-- > 0;)
            if (row.holes[t] > 0) {
                before = t;
                break;
            }
        for (std::uint32_t t = slot + 1; t < kGridSlots; ++t)
            if (row.holes[t] > 0) {
                after = t;
                break;
            }
    }
    const std::uint32_t costBefore = before != kNone ? slot - before : row.start[0] > 0 ? slot + 1 : kNone;
    const std::uint32_t costAfter = after != kNone                         ? after - slot
                                    : row.start[kGridSlots] < row.capacity ? kGridSlots - slot
                                                                           : kNone;
    if (costBefore <= costAfter) {
        if (before != kNone) {
            // The last lane of that slot is a hole: counted as its last place, it comes up.
            --row.holes[before], --row.holeCount, --abandoned;
            HoleUp(row, before + 1, slot);
        } else {
            HoleUp(row, 0, slot);  // from the room before the row's first slot
        }
        return row.base + --row.start[slot];
    }
    if (after != kNone) {
        // That slot's first entry moves to its first hole: its first lane, free, comes down.
        const std::uint32_t first = row.base + row.start[after];
        const std::uint32_t hole = row.base + row.start[after + 1] - row.holes[after];
        if (hole != first)
            MoveEntry(first, hole);
        --row.holes[after], --row.holeCount, --abandoned;
        ++row.start[after];
        HoleDown(row, after, slot + 1);
    } else {
        // The room past the row's last slot, counted as that slot's last place, comes down.
        ++row.start[kGridSlots];
        HoleDown(row, kGridSlots, slot + 1);
    }
    return row.base + row.start[slot + 1] - 1;
}

void Broadphase::Grid::HoleUp(Row& row, std::uint32_t first, std::uint32_t end) {
    for (std::uint32_t t = first; t < end; ++t) {
        if (row.start[t] != row.start[t + 1])
            MoveEntry(row.base + row.start[t + 1] - 1, row.base + row.start[t] - 1);
        --row.start[t];
    }
}

void Broadphase::Grid::HoleDown(Row& row, std::uint32_t first, std::uint32_t end) {
    for (std::uint32_t t = first; t-- > end;) {
        if (row.start[t] != row.start[t + 1] - 1)
            MoveEntry(row.base + row.start[t], row.base + row.start[t + 1] - 1);
        ++row.start[t];
    }
}

void Broadphase::Grid::Close(Row& row, std::uint32_t slot, std::uint32_t position) {
    const std::uint32_t last = row.base + row.start[slot + 1] - row.HolesIn(static_cast<int>(slot)) - 1;
    if (position != last)
        MoveEntry(last, position);
    MarkHole(last);
    if (row.holes.empty())
        row.holes.resize(kGridSlots, 0);
    ++row.holes[slot], ++row.holeCount, ++abandoned;
}

void Broadphase::Grid::Place(int id) {
    Item& item = items[static_cast<size_t>(id)];
    const Home home = HomeOf(item.bounds);
    item.level = home.level;
    if (home.level < 0) {
        item.entry = Open(sideRow, 0);
        WriteEntry(item.entry, id);
        return;
    }
    item.x = home.x, item.z = home.z;
    Level& level = levels[static_cast<size_t>(home.level)];
    level.widest = std::max(level.widest, home.width);
    if (level.count++ == 0)
        usedLevels |= 1u << home.level;
    item.entry = Open(level.rows[SlotOf(home.z)], SlotOf(home.x));
    WriteEntry(item.entry, id);
}

void Broadphase::Grid::Unplace(int id) {
    Item& item = items[static_cast<size_t>(id)];
    if (item.level < 0) {
        Close(sideRow, 0, item.entry);
        return;
    }
    Level& level = levels[static_cast<size_t>(item.level)];
    if (--level.count == 0)
        usedLevels &= ~(1u << item.level);
    level.open -= item.open ? 1 : 0;
    level.tilted -= item.tilted ? 1 : 0;
    item.open = item.tilted = false;
    assert(entryIds[item.entry] == id && "broadphase entry not where its item says");
    Close(level.rows[SlotOf(item.z)], SlotOf(item.x), item.entry);
    item.level = -1;
}

void Broadphase::Grid::Compact() {
    // Rows keep their entries in order, without their holes; each gets a run with a quarter
    // more room than it holds, half of it before the entries.
    const auto eachRow = [&](auto&& visit) {
        for (int l = 0; l < levelCount; ++l)
            for (Row& row : levels[static_cast<size_t>(l)].rows)
                visit(row);
        visit(sideRow);
    };
    const auto capacityOf = [](std::uint32_t count) { return count + count / 4 + 4; };
    std::uint32_t next = 0;
    eachRow([&](const Row& row) {
        if (row.Count() != 0)
            next = PlaceRun(next, capacityOf(row.Count())) + capacityOf(row.Count());
    });
    const size_t pages = std::max<size_t>(1, (static_cast<size_t>(next) + kPageLanes - 1) / kPageLanes);
    // Into the buffers the last call left: fresh ones this large would come from the system
    // page by page each time.
    spareColumns.assign(pages * BroadphaseColumns::kPageFloats, 0.f);
    spareIds.assign(pages * kPageLanes, -1);
    next = 0;
    eachRow([&](Row& row) {
        const std::uint32_t count = row.Count();
        if (count == 0) {
            row = Row{};
            return;
        }
        const std::uint32_t capacity = capacityOf(count);
        const std::uint32_t base = PlaceRun(next, capacity);
        std::uint32_t to = base + (capacity - count) / 2;
        for (int t = 0; t < kGridSlots; ++t) {
            const std::uint32_t from = row.base + row.start[t];
            const std::uint32_t entries = row.start[t + 1] - row.start[t] - row.HolesIn(t);
            row.start[t] = to - base;
            CopyFields(columns.data(), from, spareColumns.data(), to, entries);
            for (std::uint32_t k = 0; k < entries; ++k) {
                spareIds[to + k] = entryIds[from + k];
                items[static_cast<size_t>(entryIds[from + k])].entry = to + k;
            }
            to += entries;
        }
        row.holes.clear();
        row.start[kGridSlots] = to - base;
        row.holeCount = 0;
        row.base = base;
        row.capacity = capacity;
        next = base + capacity;
    });
    columns.swap(spareColumns);
    entryIds.swap(spareIds);
    view.pool = columns.data();
    taken = next;
    abandoned = 0;
    // How far queries look below their squares, from the items each level holds now: an item
    // that was wide once no longer widens every query.
    for (int l = 0; l < levelCount; ++l)
        levels[static_cast<size_t>(l)].widest = 0;
    for (const Item& item : items)
        if (item.live && item.level >= 0) {
            Level& level = levels[static_cast<size_t>(item.level)];
            level.widest = std::max(level.widest, HomeOf(item.bounds).width);
        }
}

}  // namespace engine

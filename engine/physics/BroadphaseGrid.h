// The broadphase's grid as it keeps its entries: levels of wrapped rows, each row one run of
// a pool of columns (BroadphaseBox), with holes and room that changes fill and Compact gives
// back. Private to the broadphase: Broadphase.h is what the engine uses; BroadphaseGrid.cpp
// keeps the entries, BroadphaseQuery.cpp answers queries (its AVX2 twin included).
#pragma once

#include "engine/physics/Broadphase.h"
#include "engine/physics/BroadphaseBox.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/physics/Avx2Twin.h"

namespace engine {

struct Broadphase::Grid {
    static constexpr int kMaxLevels = 8;

    Grid(float cellSize, int oversizeCells, bool wide);

    void Insert(int id, const Aabb& bounds, std::uint32_t tag, const OrientedBox* box);
    void Move(int id, const Aabb& bounds, const OrientedBox* box);
    void Remove(int id);
    bool Has(int id) const {
        return id >= 0 && id < static_cast<int>(items.size()) && items[static_cast<size_t>(id)].live;
    }
    void Query(const Aabb& region, std::vector<BroadphaseHit>& hits) const;
    void QuerySphere(Vec3 centre, float radius, std::vector<BroadphaseHit>& hits) const;
    void Compact();
    bool Scattered() const { return abandoned >= kCompactAfter && abandoned * 4 >= taken; }

    // How many hits a sphere query packed (into hitRefs and hitTags), and how many of them
    // have no exact box.
    struct SphereHits {
        size_t count = 0;
        size_t unsettled = 0;
    };

    static constexpr int kColumns = BroadphaseColumns::kColumns;
    // Values a group writes past its hits: a query's outputs keep that much room.
    static constexpr std::uint32_t kSpare = 8;
    static constexpr std::uint32_t kPageLanes = BroadphaseColumns::kPageLanes;
    static constexpr std::uint32_t kCompactAfter = 512;  // abandoned lanes before Compact is worth it

    // One row of a level's slots: slot x holds the lanes base + [start[x], start[x + 1]), its
    // entries first and then holes[x] holes (lanes whose entries were taken out, which no test
    // ever passes). The row owns base + [0, capacity), with room on both sides of its lanes.
    // Taking an entry out leaves a hole in its slot; putting one in takes a hole of its slot,
    // or the nearest one (or the room at the row's nearer end), the slots between shifting
    // one entry each.
    struct Row {
        std::uint32_t base = 0;
        std::uint32_t capacity = 0;
        std::uint32_t holeCount = 0;  // the holes of all its slots
        std::array<std::uint32_t, kGridSlots + 1> start{};
        // Per slot, once the row has had a hole (kept apart: the starts are what queries read).
        std::vector<std::uint32_t> holes;
        std::uint32_t HolesIn(int slot) const { return holes.empty() ? 0 : holes[static_cast<size_t>(slot)]; }
        std::uint32_t Lanes() const { return start[kGridSlots] - start[0]; }
        std::uint32_t Count() const { return Lanes() - holeCount; }
    };
    struct Level {
        float cellSize = 1;
        float inverseCellSize = 1;  // of a row's height (z)
        float inverseSlotSize = 1;  // of a slot's width (x): kSlotsPerCell a cell
        // The widest item this level has held (widened against rounding): how far below a
        // query's square an item's lower corner may lie.
        float widest = 0;
        int count = 0;
        int open = 0;    // entries without an exact box
        int tilted = 0;  // entries whose box is not upright
        std::vector<Row> rows;
    };
    struct Item {
        Aabb bounds;
        OrientedBox box;
        bool hasBox = false;
        bool live = false;
        std::int32_t level = -1;            // -1: on the side list
        std::int32_t x = 0, z = 0;          // its cell on its level
        std::uint32_t entry = 0;            // its pool position
        bool open = false, tilted = false;  // what its entry holds, as its level counts it
        std::uint32_t tag = 0;              // the owner's

        // Whether the lanes' exact test takes the item's box (else its entry holds an open box).
        bool Exact() const { return hasBox && BroadphaseBox::Exact(box); }
    };
    // Where an item goes: its level (-1: the side list) and cell there.
    struct Home {
        std::int32_t level = -1;
        std::int32_t x = 0, z = 0;
        float width = 0;  // widened
        bool operator==(const Home& other) const { return level == other.level && x == other.x && z == other.z; }
    };

    // Widening that keeps every test a superset of the exact one, whatever their rounding:
    // items' bounds grow by 2^-16 of their farthest coordinate, their widths by 2^-16 of
    // themselves, a sphere's reach by 2^-16 of its radius and of its centre's farthest
    // coordinate.
    static constexpr float kSlack = 1.f / 65536;
    static Aabb Coarse(const Aabb& b) {
        const Vec3 far = glm::max(glm::abs(b.min), glm::abs(b.max));
        return b.Expanded(std::max(far.x, std::max(far.y, far.z)) * kSlack);
    }
    static float SphereReach(Vec3 centre, float radius) {
        const float far = std::max(std::abs(centre.x), std::max(std::abs(centre.y), std::abs(centre.z)));
        return radius * (1 + kSlack) + far * kSlack;
    }
    static std::int32_t CellOf(float coordinate, float inverseSize) {
        // Clamped so that far-away (but finite) coordinates cannot overflow the cell index.
        float cell = coordinate * inverseSize;
        cell = cell > -1e9f ? cell : -1e9f;
        cell = cell < 1e9f ? cell : 1e9f;
        const auto truncated = static_cast<std::int32_t>(cell);
        return truncated - (cell < static_cast<float>(truncated) ? 1 : 0);
    }
#if WHIRLWIND_AVX2_TWIN
    // CellOf for four coordinates at once (x0 and x1 in slots, z0 and z1 in rows), for the AVX2 path.
    WHIRLWIND_AVX2_TARGET static void CellsOfWide(float x0, float x1, float z0, float z1, const Level& level,
                                                  std::int32_t (&cells)[4]);
#endif
    // Cells -64 .. 63 take slots 0 .. 127 in order: arenas lie round the origin, and a span
    // across the wrapped grid's seam takes two runs a row instead of one.
    static std::uint32_t SlotOf(std::int32_t cell) {
        return (static_cast<std::uint32_t>(cell) + kGridSlots / 2) & (kGridSlots - 1);
    }
    Home HomeOf(const Aabb& bounds) const;

    // Column `column` of the entry at `position`.
    float& FieldAt(int column, std::uint32_t position) {
        return columns[BroadphaseColumns::Offset(position) +
                       static_cast<size_t>(column) * BroadphaseColumns::kColumnStride];
    }
    // Where a run of `lanes` positions starts when the last one ended at `next`: in one page if
    // it fits one, so that no group of the run crosses a page (the room a page then leaves at
    // its end stays unused).
    static std::uint32_t PlaceRun(std::uint32_t next, std::uint32_t lanes) {
        return lanes <= kPageLanes && next % kPageLanes + lanes > kPageLanes
                   ? static_cast<std::uint32_t>(BroadphaseColumns::PageEnd(next))
                   : next;
    }
    // Copies the fields of `count` entries from positions [from, ...) of `source` to [to, ...)
    // of `target` (pools of pages, which may be the same if the two do not overlap).
    static void CopyFields(const float* source, std::uint32_t from, float* target, std::uint32_t to,
                           std::uint32_t count);
    // A run of `lanes` pool positions of its own for a row: at the end, the pool growing as needed.
    std::uint32_t Take(std::uint32_t lanes);
    void WriteEntry(std::uint32_t entry, int id);
    void MoveEntry(std::uint32_t from, std::uint32_t to);
    void Place(int id);
    void Unplace(int id);
    // Makes the lane at `position` a hole: no sphere test passes it, and it refers to no item.
    void MarkHole(std::uint32_t position);
    // A run with room for twice the row's entries, which sit in its middle (its holes dropped).
    void Grow(Row& row);
    // A free position (base included) at the end of `slot`'s entries: a hole of the slot, else
    // the nearest hole of the row or the room at its nearer end, brought there through the
    // slots between (none of which has a hole).
    std::uint32_t Open(Row& row, std::uint32_t slot);
    // Takes the entry at `position` out of `slot`: the slot's last entry fills the place, and
    // its lane becomes a hole.
    void Close(Row& row, std::uint32_t slot, std::uint32_t position);
    // A free place counted as the last of slot first - 1 becomes the last of slot end - 1:
    // up the row (HoleUp, end >= first), each slot between moving its last entry to just
    // before its first; down it (HoleDown, end <= first), each moving its first entry to just
    // past its last. The slots between have no holes.
    void HoleUp(Row& row, std::uint32_t first, std::uint32_t end);
    void HoleDown(Row& row, std::uint32_t first, std::uint32_t end);

    // A sphere query as its lanes test it: the sphere broadcast, where hits go (positions to
    // refs, tags to tags, both from `found` on, with room for Lanes::kWidth past every entry of
    // the grid) and how many of them have no exact box.
    template <typename Lanes>
    struct Probe {
        typename Lanes::V cx, cy, cz, radius2;
        std::uint32_t* refs;
        std::uint32_t* tags;
        size_t found = 0;
        size_t unsettled = 0;
    };
    // Groups of Lanes::kWidth entries listed to be tested in one loop, so that the short runs
    // of a query's rows share one loop. Group g: entries first[g] .. first[g] + kWidth - 1, the
    // lanes in live[g].
    struct GroupList {
        static constexpr size_t kBatch = 64;    // groups listed before they are tested
        static constexpr size_t kUnrolled = 4;  // the most a run lists without a branch
        std::uint32_t first[kBatch + kUnrolled];
        std::uint32_t offset[kBatch + kUnrolled];  // BroadphaseColumns::Offset of first
        std::uint32_t live[kBatch + kUnrolled];
        size_t count = 0;
    };
    // Lists the groups of the entries [from, to), without a branch on how many there are; false
    // (nothing listed) when they are more than kUnrolled or lie across pages.
    template <std::uint32_t Width>
    WHIRLWIND_TWIN_INLINE bool ListRun(GroupList& list, std::uint32_t from, std::uint32_t to) const;
    // Tests the group of entries first .. first + Lanes::kWidth - 1 (fields from `at`, lanes
    // in `live`) against the sphere and appends those that touch it to the probe's hits.
    template <typename Lanes, bool CountOpen, bool MayTilt>
    WHIRLWIND_TWIN_INLINE static void TestGroup(const float* at, std::uint32_t first, unsigned live,
                                                Probe<Lanes>& probe);
    // TestGroup over the entries [from, to), Lanes::kWidth at a time.
    template <typename Lanes, bool CountOpen, bool MayTilt>
    WHIRLWIND_TWIN_INLINE void TestRun(std::uint32_t from, std::uint32_t to, Probe<Lanes>& probe) const;
    // The same for the listed groups; empties the list.
    template <typename Lanes, bool CountOpen, bool MayTilt>
    WHIRLWIND_TWIN_INLINE void TestGroups(GroupList& list, Probe<Lanes>& probe) const;
    // Lists the groups of the entries [from, to) or, when they are too many to list, tests them
    // at once; tests the list when it is full.
    template <typename Lanes, bool CountOpen, bool MayTilt>
    WHIRLWIND_TWIN_INLINE void ListOrTest(GroupList& list, std::uint32_t from, std::uint32_t to,
                                          Probe<Lanes>& probe) const;
    // The cells of one level a query's square [lowX, highX] × [lowZ, highZ] may meet: rows z0
    // .. z1, and in each the entries of slots from .. to - 1 (start[from] to start[to]), then,
    // where the span wraps round the row's end, of slots 0 .. wrapTo - 1.
    struct Span {
        std::int32_t z0, z1;
        std::uint32_t from, to, wrapTo;
    };
    template <bool Wide = false>
    WHIRLWIND_TWIN_INLINE static Span SpanOf(const Level& level, float lowX, float highX, float lowZ, float highZ);
    // Tests the runs of a span's rows.
    template <typename Lanes, bool CountOpen, bool MayTilt>
    WHIRLWIND_TWIN_INLINE void TestRows(const Level& level, const Span& span, Probe<Lanes>& probe) const;
    // The grid's part of a sphere query: every level's rows.
    template <typename Lanes>
    WHIRLWIND_TWIN_INLINE void TestLevels(Vec3 centre, float reach, Probe<Lanes>& probe) const;
    // The sphere query itself, compiled once for any x86-64 (or other CPU) and, where the
    // compiler can target it, once more for AVX2, picked at run time (QuerySphere): the same
    // operations in the same order, so both give the same bits.
    template <bool Wide>
    WHIRLWIND_TWIN_INLINE SphereHits QuerySphereWith(Vec3 centre, float radius) const;
    SphereHits QuerySpherePlain(Vec3 centre, float radius) const;
#if WHIRLWIND_AVX2_TWIN
    WHIRLWIND_AVX2_TARGET SphereHits QuerySphereAvx2(Vec3 centre, float radius) const;
#endif

    int levelCount = 0;
    std::array<Level, kMaxLevels> levels;
    std::uint32_t usedLevels = 0;  // bit l set while level l holds an entry
    // The pool: pages of kColumns columns (the entries' exact boxes, BroadphaseColumns), and per
    // position the entry's item. Positions [0, taken) belong to rows (or to the room
    // left at a page's end); every float of the pages is finite.
    std::vector<float> columns;
    BroadphaseColumns view;  // the pool's start, for the lanes
    std::vector<std::int32_t> entryIds;
    std::uint32_t taken = 0;
    // Of those taken, lanes rows left behind when they grew, and holes: what Compact gives back.
    std::uint32_t abandoned = 0;
    std::vector<Item> items;
    // The side list: its items' entries in the pool (slot 0 only), never scanned by the lanes but
    // holding their ids, so that a hit is a pool position whatever it refers to.
    Row sideRow;
    int liveCount = 0;
    // A sphere query's hits as the lanes pack them (pool positions and tags), with room for
    // every item (kept by Insert); turned into the caller's records before the query returns.
    mutable std::vector<std::uint32_t> hitRefs = std::vector<std::uint32_t>(2 * kSpare);
    mutable std::vector<std::uint32_t> hitTags = std::vector<std::uint32_t>(2 * kSpare);
    std::vector<float> spareColumns;  // Compact's buffers, kept between calls
    std::vector<std::int32_t> spareIds;
    bool wide = false;  // whether sphere queries take the AVX2 twin
};
}  // namespace engine

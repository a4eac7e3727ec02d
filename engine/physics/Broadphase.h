// A loose grid over the ground plane (x, z) that answers "which items overlap this region" or
// "touch this sphere" in time proportional to what is near the region.
//
// Each item is stored once, in the cell of its bounds' lower corner, on the first of a few
// levels whose cells are at least as wide as the item (each level's cells four times as wide
// as the last one's); wider items go to a short side list. A query looks at the cells whose
// items could reach it: its own square, widened down and left by the widest item of the level.
// Every item is met once, so no visited marks or once-only rules are needed.
//
// A level's rows are a cell high (z); each row is cut into slots a third of a cell wide (x),
// where the lower corners are kept, so that the stretch of a row a query tests follows its
// square closely while its rows stay few. Each level wraps: row z mod 128, slot x mod 128, so
// it needs no world bounds and never rebuilds. Items far apart that share a slot are told apart
// by their exact shapes (a world wider than the grid only costs tests). A row keeps its entries in
// one run of a pool, slot after slot, so the cells of a query's row are one run too: a query
// tests every entry of the run against the sphere, several at a time (BroadphaseBox), one
// load per field, and packs the hits' positions and tags. The pool keeps each field of the
// entries' exact boxes in a column of its own; beside it, what a hit hands back.
#pragma once

#include "engine/physics/Aabb.h"
#include "engine/physics/BroadphaseBox.h"
#include "engine/physics/OrientedBox.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "engine/physics/Avx2Twin.h"

namespace engine {

// What a sphere query hands back per item: the owner's payload and tag, and the item's id with
// kNoBox set when the item has no exact box and the caller must decide.
template <typename Payload>
struct BroadphaseHit {
    static constexpr std::uint32_t kNoBox = 1u << 31;
    static constexpr std::uint32_t kIdMask = kNoBox - 1;

    Payload payload{};
    std::uint32_t tag = 0;
    std::uint32_t word = 0;

    int Id() const { return static_cast<int>(word & kIdMask); }
    bool Exact() const { return (word & kNoBox) == 0; }
};

namespace broadphase_detail {

#if WHIRLWIND_AVX2_TWIN
// Whether queries may take the AVX2 path: the CPU has it, and tests have not turned it off
// (they run both paths against each other).
inline bool wideAllowed = true;
inline bool WideAvailable() {
    return kCpuHasAvx2 && wideAllowed;
}
#endif

// For a run of up to Groups * Width entries, by its length: the lanes each of its groups
// takes (a mask), so that listing a short run takes no branch and no arithmetic per group.
template <std::uint32_t Width, size_t Groups>
struct ShortRuns {
    static constexpr std::uint32_t kLongest = static_cast<std::uint32_t>(Groups) * Width;
    std::array<std::array<std::uint32_t, Groups>, kLongest + 1> live{};
    constexpr ShortRuns() {
        for (std::uint32_t lanes = 0; lanes <= kLongest; ++lanes) {
            for (size_t j = 0; j < Groups; ++j) {
                const std::uint32_t before = static_cast<std::uint32_t>(j) * Width;
                const std::uint32_t taken = lanes <= before ? 0 : std::min(lanes - before, Width);
                live[lanes][j] = (1u << taken) - 1;
            }
        }
    }
};
template <std::uint32_t Width, size_t Groups>
inline constexpr ShortRuns<Width, Groups> kShortRuns{};

}  // namespace broadphase_detail

template <typename Payload>
class Broadphase {
public:
    static constexpr int kGridSlots = 128;   // per side of each level, a power of two
    static constexpr int kSlotsPerCell = 3;  // slots across a cell's width, along a row
    static constexpr int kMaxLevels = 8;
    using Hit = BroadphaseHit<Payload>;
    static constexpr int kMaxId = static_cast<int>(Hit::kIdMask);

    // cellSize: world units, > 0, the first level's cell edge (its rows' height; a slot is a
    // kSlotsPerCell-th of it). Items wider (along x or z) than
    // oversizeCells such cells go to the side list ([Limit: 1 .. 4^(kMaxLevels - 1)]); the
    // levels go up by fours until their cells are that wide.
    explicit Broadphase(float cellSize = 12.f, int oversizeCells = 32);

    // 0 <= id <= kMaxId, not yet inserted; `tag` and `payload` are the owner's, handed back
    // with each hit. With `box`, sphere queries test that exact box instead of the bounds.
    void Insert(int id, const Aabb& bounds, std::uint32_t tag, const Payload& payload,
                const OrientedBox* box = nullptr);
    void Move(int id, const Aabb& bounds, const Payload& payload, const OrientedBox* box = nullptr);  // id inserted
    void Remove(int id);                                                                              // id inserted
    bool Has(int id) const { return id >= 0 && id < static_cast<int>(items.size()) && items[id].live; }
    const Aabb& Bounds(int id) const { return items[static_cast<size_t>(id)].bounds; }
    const Payload& PayloadOf(int id) const { return owners[static_cast<size_t>(id)].payload; }

    // Calls visit(id, tag, bounds, payload, exact) once for every item whose bounds overlap
    // `region` (touching counts); `exact` is false.
    template <typename Visit>
    void Query(const Aabb& region, Visit&& visit) const;
    // Puts in HitRefs()[0, count) a reference to every item that touches the sphere, each once,
    // in no particular order (HitOf tells what a reference hands back): items with a box tested
    // exactly, the others when their cells are near the sphere (hit.Exact() false: the caller
    // decides; `unsettled` says how many there are). HitTags()[i] is the tag of hit i, packed so
    // that the caller can sort by it without reading the hits. Both hold until the next query.
    // The centre and radius must be finite, the radius not negative: the caller checks (the
    // world does, and says what was wrong); a query is then a chain of steps with no check of
    // its own, and the hits' room is kept as items come in. One query at a time.
    struct SphereHits {
        size_t count = 0;
        size_t unsettled = 0;
    };
    SphereHits QuerySphere(Vec3 centre, float radius) const;
    const std::uint32_t* HitRefs() const { return hitRefs.data(); }
    const std::uint32_t* HitTags() const { return hitTags.data(); }
    // Only the payloads: HitPayloads()[ref] is HitOf(ref).payload, one load per hit.
    const Payload* HitPayloads() const { return entryPayloads.data(); }
    // What a reference from QuerySphere hands back; valid until the grid next changes.
    Hit HitOf(std::uint32_t ref) const {
        const auto id = static_cast<std::uint32_t>(entryIds[ref]);
        const Item& item = items[id];
        const bool exact = item.level >= 0 ? item.Exact() : item.hasBox;
        return {owners[id].payload, owners[id].tag, id | (exact ? 0u : Hit::kNoBox)};
    }

    // Lays the rows out again one after another with a little room each, giving back the runs
    // that rows left behind when they outgrew them. Worth it once those are a good part of the
    // pool: after a bulk insert, and now and then while things cross cells.
    void Compact();
    bool Scattered() const { return abandoned >= kCompactAfter && abandoned * 4 >= taken; }

    float CellSize() const { return levels[0].cellSize; }
    int OversizeCount() const { return static_cast<int>(sideRow.Count()); }
    int Count() const { return liveCount; }

private:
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
    struct Owner {
        Payload payload{};
        std::uint32_t tag = 0;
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
        // Clamped so that far-away (but finite) coordinates cannot overflow the cell index
        // (written so that the compiler takes min and max instructions, not branches); floor
        // by hand, as std::floor is a long sequence without SSE4.1.
        float cell = coordinate * inverseSize;
        cell = cell > -1e9f ? cell : -1e9f;
        cell = cell < 1e9f ? cell : 1e9f;
        const auto truncated = static_cast<std::int32_t>(cell);
        return truncated - (cell < static_cast<float>(truncated) ? 1 : 0);
    }
#if WHIRLWIND_AVX2_TWIN
    // CellOf for four coordinates at once where AVX2 (so SSE4.1) is there: x0 and x1 in slots,
    // z0 and z1 in rows, the floor one instruction for all four.
    WHIRLWIND_AVX2_TARGET static void CellsOfWide(float x0, float x1, float z0, float z1, const Level& level,
                                                  std::int32_t (&cells)[4]) {
        const __m128 inverse =
            _mm_setr_ps(level.inverseSlotSize, level.inverseSlotSize, level.inverseCellSize, level.inverseCellSize);
        __m128 cell = _mm_mul_ps(_mm_setr_ps(x0, x1, z0, z1), inverse);
        cell = _mm_min_ps(_mm_max_ps(cell, _mm_set1_ps(-1e9f)), _mm_set1_ps(1e9f));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(cells), _mm_cvttps_epi32(_mm_floor_ps(cell)));
    }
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
    // Groups of Lanes::kWidth entries listed to be tested in one loop: the runs of a query's
    // rows are short (a few groups each), and a loop per run would end in a mispredicted branch
    // each time. Group g: entries first[g] .. first[g] + kWidth - 1, the lanes in live[g].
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
    // The plain path on its own, so that QuerySphere itself stays a test and a jump (no frame).
    // The centre comes as three floats, each in a register of its own: as a Vec3 it came as two
    // registers, put in memory and read back one float at a time at the start of every query.
    [[gnu::noinline]] SphereHits QuerySpherePlain(float x, float y, float z, float radius) const {
        return QuerySphereWith<false>({x, y, z}, radius);
    }
#if WHIRLWIND_AVX2_TWIN
    WHIRLWIND_AVX2_TARGET SphereHits QuerySphereAvx2(float x, float y, float z, float radius) const {
        return QuerySphereWith<true>({x, y, z}, radius);
    }
#endif

    int levelCount = 0;
    std::array<Level, kMaxLevels> levels;
    std::uint32_t usedLevels = 0;  // bit l set while level l holds an entry
    // The pool: pages of kColumns columns (the entries' exact boxes, BroadphaseColumns), and per
    // position the entry's item and payload. Positions [0, taken) belong to rows (or to the room
    // left at a page's end); every float of the pages is finite.
    std::vector<float> columns;
    BroadphaseColumns view;  // the pool's start, for the lanes
    std::vector<std::int32_t> entryIds;
    std::vector<Payload> entryPayloads;
    std::uint32_t taken = 0;
    // Of those taken, lanes rows left behind when they grew, and holes: what Compact gives back.
    std::uint32_t abandoned = 0;
    std::vector<Item> items;
    std::vector<Owner> owners;  // by id
    // The side list: its items' entries in the pool (slot 0 only), never scanned by the lanes but
    // holding what their hits hand back, so that a reference is a pool position whatever it
    // refers to.
    Row sideRow;
    int liveCount = 0;
    // A query's hits, with room for every item (kept by Insert): what HitRefs and HitTags show.
    mutable std::vector<std::uint32_t> hitRefs = std::vector<std::uint32_t>(2 * kSpare);
    mutable std::vector<std::uint32_t> hitTags = std::vector<std::uint32_t>(2 * kSpare);
    std::vector<float> spareColumns;  // Compact's buffers, kept between calls
    std::vector<std::int32_t> spareIds;
    std::vector<Payload> sparePayloads;
};

template <typename Payload>
Broadphase<Payload>::Broadphase(float cellSize, int oversizeCells) {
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

template <typename Payload>
typename Broadphase<Payload>::Home Broadphase<Payload>::HomeOf(const Aabb& bounds) const {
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

template <typename Payload>
template <std::uint32_t Width>
bool Broadphase<Payload>::ListRun(GroupList& list, std::uint32_t from, std::uint32_t to) const {
    using Runs = broadphase_detail::ShortRuns<Width, GroupList::kUnrolled>;
    const std::uint32_t lanes = to - from;
    // A run across pages (from a row longer than a page) is not listed, nor an empty run from
    // a page's first position: one test for both.
    if ((lanes > Runs::kLongest) | (((from ^ (to - 1)) >> BroadphaseColumns::kPageShift) != 0))
        return false;
    const Runs& runs = broadphase_detail::kShortRuns<Width, GroupList::kUnrolled>;
    const auto offset = static_cast<std::uint32_t>(BroadphaseColumns::Offset(from));
    for (size_t j = 0; j < GroupList::kUnrolled; ++j) {
        list.first[list.count + j] = from + static_cast<std::uint32_t>(j) * Width;
        list.offset[list.count + j] = offset + static_cast<std::uint32_t>(j) * Width;
        list.live[list.count + j] = runs.live[lanes][j];
    }
    list.count += (lanes + Width - 1) / Width;
    return true;
}

template <typename Payload>
template <typename Lanes, bool CountOpen, bool MayTilt>
void Broadphase<Payload>::TestGroup(const float* at, std::uint32_t first, unsigned live, Probe<Lanes>& probe) {
    typename Lanes::V halfX, tag;
    const unsigned mask = broadphase_detail::TouchesSphereLanes<Lanes, MayTilt>(at, probe.cx, probe.cy, probe.cz,
                                                                                probe.radius2, halfX, tag) &
                          live;
    if constexpr (CountOpen)
        probe.unsettled += Lanes::Count(mask & Lanes::OpenMask(halfX));
    Lanes::PackTags(probe.tags + probe.found, tag, mask);
    probe.found += Lanes::PackIndices(probe.refs + probe.found, first, mask);
}

template <typename Payload>
template <typename Lanes, bool CountOpen, bool MayTilt>
void Broadphase<Payload>::TestRun(std::uint32_t from, std::uint32_t to, Probe<Lanes>& probe) const {
    constexpr std::uint32_t kWidth = Lanes::kWidth;
    // Page by page (a row with more entries than a page spans several).
    for (std::uint32_t end; from < to; from = end) {
        end = static_cast<std::uint32_t>(std::min<size_t>(to, BroadphaseColumns::PageEnd(from)));
        for (std::uint32_t k = from; k < end; k += kWidth) {
            // Lanes past the run's end hold other entries (or room): masked off.
            const std::uint32_t left = end - k;
            TestGroup<Lanes, CountOpen, MayTilt>(view.Group(k), k,
                                                 left >= kWidth ? (1u << kWidth) - 1 : (1u << left) - 1, probe);
        }
    }
}

template <typename Payload>
template <typename Lanes, bool CountOpen, bool MayTilt>
void Broadphase<Payload>::TestGroups(GroupList& list, Probe<Lanes>& probe) const {
    const float* pool = view.pool;  // a local: the hits' stores would make it reloaded per group
    for (size_t g = 0; g < list.count; ++g)
        TestGroup<Lanes, CountOpen, MayTilt>(pool + list.offset[g], list.first[g], list.live[g], probe);
    list.count = 0;
}

template <typename Payload>
template <bool Wide>
typename Broadphase<Payload>::Span Broadphase<Payload>::SpanOf(const Level& level, float lowX, float highX, float lowZ,
                                                               float highZ) {
    // An item's lower corner lies at most `widest` below the lowest point it covers.
    std::int32_t x0, x1, z0, z1;
#if WHIRLWIND_AVX2_TWIN
    if constexpr (Wide) {
        std::int32_t cells[4];
        CellsOfWide(lowX - level.widest, highX, lowZ - level.widest, highZ, level, cells);
        x0 = cells[0], x1 = cells[1], z0 = cells[2], z1 = cells[3];
    } else
#endif
    {
        x0 = CellOf(lowX - level.widest, level.inverseSlotSize), x1 = CellOf(highX, level.inverseSlotSize);
        z0 = CellOf(lowZ - level.widest, level.inverseCellSize), z1 = CellOf(highZ, level.inverseCellSize);
    }
    // A span this wide would meet a slot twice: every slot (row) once instead.
    const std::int32_t lastRow = std::int64_t{z1} - z0 >= kGridSlots - 1 ? z0 + kGridSlots - 1 : z1;
    if (std::int64_t{x1} - x0 >= kGridSlots - 1)
        return {z0, lastRow, 0, kGridSlots, 0};
    const std::uint32_t first = SlotOf(x0), last = SlotOf(x1);
    if (first <= last)
        return {z0, lastRow, first, last + 1, 0};
    return {z0, lastRow, first, kGridSlots, last + 1};
}

template <typename Payload>
template <typename Lanes, bool CountOpen, bool MayTilt>
void Broadphase<Payload>::ListOrTest(GroupList& list, std::uint32_t from, std::uint32_t to, Probe<Lanes>& probe) const {
    if (!ListRun<Lanes::kWidth>(list, from, to))
        TestRun<Lanes, CountOpen, MayTilt>(from, to, probe);
    else if (list.count + GroupList::kUnrolled > GroupList::kBatch)
        TestGroups<Lanes, CountOpen, MayTilt>(list, probe);
}

template <typename Payload>
template <typename Lanes, bool CountOpen, bool MayTilt>
void Broadphase<Payload>::TestRows(const Level& level, const Span& span, Probe<Lanes>& probe) const {
    GroupList list;
    // Locals: the list's stores would otherwise make the rows' start and the span reloaded per row.
    const Row* rows = level.rows.data();
    const std::uint32_t from = span.from, to = span.to;
    for (std::int32_t z = span.z0; z <= span.z1; ++z) {
        const Row& row = rows[SlotOf(z)];
        ListOrTest<Lanes, CountOpen, MayTilt>(list, row.base + row.start[from], row.base + row.start[to], probe);
    }
    // The slots the span wraps round to, in every row (seldom: a span across the grid's seam).
    if (span.wrapTo != 0) {
        for (std::int32_t z = span.z0; z <= span.z1; ++z) {
            const Row& row = level.rows[SlotOf(z)];
            ListOrTest<Lanes, CountOpen, MayTilt>(list, row.base + row.start[0], row.base + row.start[span.wrapTo],
                                                  probe);
        }
    }
    TestGroups<Lanes, CountOpen, MayTilt>(list, probe);
}

template <typename Payload>
template <typename Lanes>
void Broadphase<Payload>::TestLevels(Vec3 centre, float reach, Probe<Lanes>& probe) const {
    for (std::uint32_t used = usedLevels; used != 0; used &= used - 1) {
        const Level& level = levels[static_cast<size_t>(std::countr_zero(used))];
        const Span span =
            SpanOf<(Lanes::kWidth > 4)>(level, centre.x - reach, centre.x + reach, centre.z - reach, centre.z + reach);
        // The level's own counts say which tests its entries need.
        if (level.open == 0 && level.tilted == 0)
            TestRows<Lanes, false, false>(level, span, probe);
        else
            TestRows<Lanes, true, true>(level, span, probe);
    }
}

template <typename Payload>
template <typename Visit>
void Broadphase<Payload>::Query(const Aabb& region, Visit&& visit) const {
    if (!region.IsFinite())
        return;
    const auto one = [&](std::int32_t id) {
        if (id < 0)
            return;  // a hole
        const Item& item = items[static_cast<size_t>(id)];
        if (item.bounds.Overlaps(region))
            visit(static_cast<int>(id), owners[static_cast<size_t>(id)].tag, item.bounds,
                  owners[static_cast<size_t>(id)].payload, false);
    };
    for (std::uint32_t k = sideRow.base + sideRow.start[0]; k < sideRow.base + sideRow.start[kGridSlots]; ++k)
        one(entryIds[k]);
    for (std::uint32_t used = usedLevels; used != 0; used &= used - 1) {
        const Level& level = levels[static_cast<size_t>(std::countr_zero(used))];
        const Span span = SpanOf(level, region.min.x, region.max.x, region.min.z, region.max.z);
        for (std::int32_t z = span.z0; z <= span.z1; ++z) {
            const Row& row = level.rows[SlotOf(z)];
            for (std::uint32_t k = row.start[span.from]; k < row.start[span.to]; ++k)
                one(entryIds[row.base + k]);
            for (std::uint32_t k = row.start[0]; k < row.start[span.wrapTo]; ++k)
                one(entryIds[row.base + k]);
        }
    }
}

template <typename Payload>
typename Broadphase<Payload>::SphereHits Broadphase<Payload>::QuerySphere(Vec3 centre, float radius) const {
    assert(std::isfinite(centre.x) && std::isfinite(centre.y) && std::isfinite(centre.z) && std::isfinite(radius) &&
           radius >= 0 && "the caller checks the sphere");
#if WHIRLWIND_AVX2_TWIN
    if (broadphase_detail::WideAvailable())
        return QuerySphereAvx2(centre.x, centre.y, centre.z, radius);
#endif
    return QuerySpherePlain(centre.x, centre.y, centre.z, radius);
}

template <typename Payload>
template <bool Wide>
typename Broadphase<Payload>::SphereHits Broadphase<Payload>::QuerySphereWith(Vec3 centre, float radius) const {
#if WHIRLWIND_AVX2_TWIN
    using Lanes = std::conditional_t<Wide, broadphase_detail::Avx2Lanes, broadphase_detail::NarrowLanes>;
#else
    using Lanes = broadphase_detail::NarrowLanes;
#endif
    const float radius2 = radius * radius;
    // Broadcast by reference: no vector crosses a call that is not built for its width.
    Probe<Lanes> probe;
    Lanes::Broadcast(centre.x, probe.cx), Lanes::Broadcast(centre.y, probe.cy), Lanes::Broadcast(centre.z, probe.cz);
    Lanes::Broadcast(radius2, probe.radius2);
    probe.refs = hitRefs.data();
    probe.tags = hitTags.data();
    // The side list one by one: boxes by their exact test alone, the others by their bounds.
    for (std::uint32_t k = sideRow.base + sideRow.start[0]; k < sideRow.base + sideRow.start[kGridSlots]; ++k) {
        if (entryIds[k] < 0)
            continue;  // a hole
        const auto id = static_cast<size_t>(entryIds[k]);
        const Item& item = items[id];
        if (item.hasBox ? !item.box.TouchesSphere(centre, radius) : item.bounds.SquaredDistance(centre) > radius2)
            continue;
        probe.refs[probe.found] = k;
        probe.tags[probe.found++] = owners[id].tag;
        probe.unsettled += item.hasBox ? 0 : 1;
    }
    // The sphere's square, widened as the exact test's rounding needs.
    TestLevels(centre, SphereReach(centre, radius), probe);
    return {probe.found, probe.unsettled};
}

template <typename Payload>
void Broadphase<Payload>::Insert(int id, const Aabb& bounds, std::uint32_t tag, const Payload& payload,
                                 const OrientedBox* box) {
    assert(id >= 0 && id <= kMaxId && "broadphase ids are small indices");
    if (static_cast<size_t>(id) >= items.size()) {
        items.resize(static_cast<size_t>(id) + 1);
        owners.resize(items.size());
    }
    Item& item = items[static_cast<size_t>(id)];
    assert(!item.live && "id inserted twice");
    item = Item{};
    item.bounds = bounds;
    item.hasBox = box != nullptr;
    if (box)
        item.box = *box;
    item.live = true;
    owners[static_cast<size_t>(id)] = Owner{payload, tag};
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

template <typename Payload>
void Broadphase<Payload>::Move(int id, const Aabb& bounds, const Payload& payload, const OrientedBox* box) {
    assert(Has(id) && "moving an id that is not in the broadphase");
    Item& item = items[static_cast<size_t>(id)];
    // Whether the entry changes only where its box is: a plain move keeps the turn, the size,
    // the payload and the kind of test.
    const bool shifted = owners[static_cast<size_t>(id)].payload == payload && item.hasBox == (box != nullptr) &&
                         (!box || (box->axes == item.box.axes && box->halfExtents == item.box.halfExtents &&
                                   BroadphaseBox::Exact(*box) == item.Exact()));
    owners[static_cast<size_t>(id)].payload = payload;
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

template <typename Payload>
void Broadphase<Payload>::Remove(int id) {
    assert(Has(id) && "removing an id that is not in the broadphase");
    Unplace(id);
    items[static_cast<size_t>(id)].live = false;
    --liveCount;
}

template <typename Payload>
std::uint32_t Broadphase<Payload>::Take(std::uint32_t lanes) {
    const std::uint32_t at = PlaceRun(taken, lanes);
    const size_t pages = columns.size() / BroadphaseColumns::kPageFloats;
    const size_t needed = (static_cast<size_t>(at) + lanes + kPageLanes - 1) / kPageLanes;
    if (needed > pages) {
        // Pages follow one another: growing keeps every position where it is.
        const size_t grown = std::max(2 * pages, needed);
        columns.resize(grown * BroadphaseColumns::kPageFloats, 0.f);
        view.pool = columns.data();
        entryIds.resize(grown * kPageLanes, -1);
        entryPayloads.resize(grown * kPageLanes);
    }
    taken = at + lanes;
    return at;
}

template <typename Payload>
void Broadphase<Payload>::CopyFields(const float* source, std::uint32_t from, float* target, std::uint32_t to,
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

template <typename Payload>
void Broadphase<Payload>::WriteEntry(std::uint32_t entry, int id) {
    Item& item = items[static_cast<size_t>(id)];
    BroadphaseBox box;
    const bool open = !item.Exact();
    if (open)
        box.SetOpen(Coarse(item.bounds).Center(), owners[static_cast<size_t>(id)].tag);
    else
        box.Set(item.box, owners[static_cast<size_t>(id)].tag);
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
    entryPayloads[entry] = owners[static_cast<size_t>(id)].payload;
}

template <typename Payload>
void Broadphase<Payload>::MoveEntry(std::uint32_t from, std::uint32_t to) {
    float* pool = columns.data();
    const size_t source = BroadphaseColumns::Offset(from), target = BroadphaseColumns::Offset(to);
    for (int c = 0; c < kColumns; ++c) {
        const size_t column = static_cast<size_t>(c) * BroadphaseColumns::kColumnStride;
        pool[target + column] = pool[source + column];
    }
    entryIds[to] = entryIds[from];
    entryPayloads[to] = entryPayloads[from];
    items[static_cast<size_t>(entryIds[to])].entry = to;
}

template <typename Payload>
void Broadphase<Payload>::MarkHole(std::uint32_t position) {
    // Infinitely negative half extents: every excess is infinite, so no sphere touches it.
    FieldAt(BroadphaseColumns::ColumnOf(BroadphaseBox::kHalfX), position) = -INFINITY;
    // Upright, so that a group of upright boxes with a hole among them keeps the short test.
    const std::uint32_t upright = ~0u;
    std::memcpy(&FieldAt(BroadphaseColumns::ColumnOf(BroadphaseBox::kUpright), position), &upright, sizeof upright);
    entryIds[position] = -1;
    entryPayloads[position] = Payload{};
}

template <typename Payload>
void Broadphase<Payload>::Grow(Row& row) {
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

template <typename Payload>
std::uint32_t Broadphase<Payload>::Open(Row& row, std::uint32_t slot) {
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

template <typename Payload>
void Broadphase<Payload>::HoleUp(Row& row, std::uint32_t first, std::uint32_t end) {
    for (std::uint32_t t = first; t < end; ++t) {
        if (row.start[t] != row.start[t + 1])
            MoveEntry(row.base + row.start[t + 1] - 1, row.base + row.start[t] - 1);
        --row.start[t];
    }
}

template <typename Payload>
void Broadphase<Payload>::HoleDown(Row& row, std::uint32_t first, std::uint32_t end) {
    for (std::uint32_t t = first; t-- > end;) {
        if (row.start[t] != row.start[t + 1] - 1)
            MoveEntry(row.base + row.start[t], row.base + row.start[t + 1] - 1);
        ++row.start[t];
    }
}

template <typename Payload>
void Broadphase<Payload>::Close(Row& row, std::uint32_t slot, std::uint32_t position) {
    const std::uint32_t last = row.base + row.start[slot + 1] - row.HolesIn(static_cast<int>(slot)) - 1;
    if (position != last)
        MoveEntry(last, position);
    MarkHole(last);
    if (row.holes.empty())
        row.holes.resize(kGridSlots, 0);
    ++row.holes[slot], ++row.holeCount, ++abandoned;
}

template <typename Payload>
void Broadphase<Payload>::Place(int id) {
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

template <typename Payload>
void Broadphase<Payload>::Unplace(int id) {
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

template <typename Payload>
void Broadphase<Payload>::Compact() {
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
    sparePayloads.assign(pages * kPageLanes, Payload{});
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
                sparePayloads[to + k] = entryPayloads[from + k];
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
    entryPayloads.swap(sparePayloads);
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

// A uniform grid over the ground plane (x, z) that answers "which items overlap this region"
// or "touch this sphere" in time proportional to what is near the region. Huge items go to a
// short side list instead of filling hundreds of cells.
//
// The grid wraps: cell (x, z) lives in slot (x mod 128, z mod 128), so it needs no world
// bounds and never rebuilds. Items far apart that share a slot are told apart by their exact
// shapes (a world wider than the grid only costs candidates). An item spanning several cells
// is stored in each and reported from one of them only (the first cell of its overlap with the
// query), so no visited-marks are needed.
//
// Entries live in blocks of sixteen drawn from one pool, a slot listing its blocks. A block is
// two cache lines of 16-bit bounds over x and z (BroadphaseLanes); beside the pool, per entry,
// what a hit hands back (BroadphaseHit, 16 bytes) and its exact box with its tag
// (BroadphaseBox, one cache line). A sphere query runs in two passes without branching on the
// data: it scans the bounds of its cells and packs the indices of the entries it meets, then
// tests those entries' exact boxes several at a time and packs the hits' indices and tags.
#pragma once

#include "engine/physics/Aabb.h"
#include "engine/physics/BroadphaseBox.h"
#include "engine/physics/BroadphaseLanes.h"
#include "engine/physics/InlineIndices.h"
#include "engine/physics/OrientedBox.h"
#include "engine/physics/PackedLanes.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/physics/Avx2Twin.h"

namespace engine {

// What a sphere query hands back per item: the owner's payload and tag, and the item's id with
// kNoBox set when the item has no exact box and the caller must decide. The grid keeps one
// beside each entry, so a hit is a copy of memory the query has just read.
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

template <typename Payload>
class Broadphase {
public:
    static constexpr int kGridSlots = 128;  // per side, a power of two
    static constexpr int kLanes = BroadphaseLanes::kLanes;
    static constexpr size_t kSlotInlineBlocks = 7;  // block numbers a slot keeps itself (then all on the heap)
    using Hit = BroadphaseHit<Payload>;
    static constexpr int kMaxId = static_cast<int>(Hit::kIdMask);

    // cellSize: world units, > 0. Items spanning more than oversizeCells cells along x or z
    // go to the side list ([Limit: 1 .. kGridSlots / 4]).
    explicit Broadphase(float cellSize = 4.f, int oversizeCells = 16)
        : cellSize(cellSize),
          inverseCellSize(1.f / cellSize),
          stepsPerUnit(static_cast<double>(BroadphaseLanes::kSteps) / cellSize),
          oversizeCells(oversizeCells),
          slots(static_cast<size_t>(kGridSlots) * kGridSlots) {
        assert(cellSize > 0 && "cell size must be positive");
        assert(oversizeCells >= 1 && oversizeCells <= kGridSlots / 4 && "oversize limit out of range");
    }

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
    // Puts in refs[0, count) a reference to every item that touches the sphere, each once, in
    // no particular order (HitOf tells what a reference hands back): items with a box tested
    // exactly, the others when their bounds near the sphere (hit.Exact() false: the caller
    // decides; `unsettled` says how many there are). tags[i] is the tag of hit i, packed so
    // that the caller can sort by it without reading the hits. Both vectors only grow (their
    // size is room, not the count), so a caller that keeps them pays no clearing.
    struct SphereHits {
        size_t count = 0;
        size_t unsettled = 0;
    };
    SphereHits QuerySphere(Vec3 centre, float radius, std::vector<std::uint32_t>& refs,
                           std::vector<std::uint32_t>& tags) const;
    // Only the payload of HitOf(ref), read from the exact box's line, which the query has just
    // read: no other cache line per hit.
    Payload PayloadOfHit(std::uint32_t ref) const {
        if ((ref & kItemRef) == 0)
            return boxes[ref].template PayloadOf<Payload>();
        return owners[static_cast<size_t>(ref & ~kItemRef)].payload;
    }
    // What a reference from QuerySphere hands back; valid until the grid next changes.
    Hit HitOf(std::uint32_t ref) const {
        if ((ref & kItemRef) == 0)
            return meta[ref];
        const auto id = static_cast<size_t>(ref & ~kItemRef);
        return {owners[id].payload, owners[id].tag, (ref & ~kItemRef) | (items[id].hasBox ? 0u : Hit::kNoBox)};
    }

    // Lays the blocks out again slot by slot, row by row, so that a query's cells read memory in
    // a few runs instead of one scattered line per block (blocks are taken in the order items
    // arrive, which is nowhere near the order of place). Worth it once many blocks were taken
    // since the last time: after a bulk insert, and now and then while things cross cells.
    void Compact();
    bool Scattered() const { return takenBlocks >= kCompactAfter && takenBlocks * 4 >= pool.size(); }

    float CellSize() const { return cellSize; }
    int OversizeCount() const { return static_cast<int>(oversize.size()); }
    int Count() const { return liveCount; }

private:
    // A reference is a pool index (block * 16 + lane), or an item's id with this bit for the
    // items a query tests one by one (the side list, or every item of a very wide query).
    static constexpr std::uint32_t kItemRef = 1u << 31;

    struct alignas(64) Slot {
        InlineIndices<kSlotInlineBlocks> blocks;  // pool indices; entry i: block i / 16, lane i % 16
        int count = 0;                            // entries, packed from lane 0 of the first block
    };
    static_assert(sizeof(Slot) == 64, "a slot and its first blocks are one cache line");
    struct Owner {
        Payload payload{};
        std::uint32_t tag = 0;
    };
    struct Item {
        Aabb bounds;
        OrientedBox box;
        bool hasBox = false;
        std::int32_t x0 = 0, z0 = 0, x1 = -1, z1 = -1;  // cells covered; empty for side-list items
        std::int32_t oversizeIndex = -1;
        bool live = false;
        // The pool index of its entry in each covered cell, row by row: moves and removals go
        // straight to it, without reading the slots or searching crowded ones.
        InlineIndices<4> entries;  // four: an item crossing a row and a column boundary

        // Whether the lanes' exact test takes the item's box (else its entries hold open boxes).
        bool Exact() const { return hasBox && BroadphaseBox::Exact(box); }

        size_t EntryOf(std::int32_t x, std::int32_t z) const {
            // (x, z) may be any cell that wraps onto one of ours: find ours.
            const std::int32_t column = (x - x0) & (kGridSlots - 1);
            const std::int32_t row = (z - z0) & (kGridSlots - 1);
            return static_cast<size_t>(row * (x1 - x0 + 1) + column);
        }
    };

    // Widening that keeps every coarse test a superset of the exact one, whatever their
    // rounding: items' bounds grow by 2^-16 of their farthest coordinate, a sphere's reach by
    // 2^-16 of its radius and of its centre's farthest coordinate, and the lanes' steps round
    // outwards, with one step more on the query's side.
    static constexpr float kSlack = 1.f / 65536;
    static Aabb Coarse(const Aabb& b) {
        const Vec3 far = glm::max(glm::abs(b.min), glm::abs(b.max));
        return b.Expanded(std::max(far.x, std::max(far.y, far.z)) * kSlack);
    }
    static float SphereReach(Vec3 centre, float radius) {
        const float far = std::max(std::abs(centre.x), std::max(std::abs(centre.y), std::abs(centre.z)));
        return radius * (1 + kSlack) + far * kSlack;
    }
    static std::int16_t Clamp16(double steps) {
        return static_cast<std::int16_t>(steps < -32768.0 ? -32768.0 : (steps > 32767.0 ? 32767.0 : steps));
    }
    static int Clamp16(std::int64_t steps) {
        return static_cast<int>(std::min<std::int64_t>(std::max<std::int64_t>(steps, -32768), 32767));
    }
    // A coordinate in the frame of cell `cell` (along the same axis), in lane steps.
    double Steps(float coordinate, std::int32_t cell) const {
        return (static_cast<double>(coordinate) - static_cast<double>(cell) * cellSize) * stepsPerUnit;
    }
    // The query's span over one axis in the frame of its first cell `cell`, rounded outwards and
    // one step wider each way; the next cell's frame is kSteps further (clamped to 16 bits).
    struct Span {
        std::int64_t from, to;
    };
    Span SpanOf(float low, float high, std::int32_t cell) const {
        // Far beyond the 16-bit range the exact value no longer matters, only that it stays far.
        const double from = std::min(std::max(Steps(low, cell), -1e12), 1e12);
        const double to = std::min(std::max(Steps(high, cell), -1e12), 1e12);
        const auto fromWhole = static_cast<std::int64_t>(from), toWhole = static_cast<std::int64_t>(to);
        return {fromWhole - (from < static_cast<double>(fromWhole) ? 1 : 0) - 1,
                toWhole + (to > static_cast<double>(toWhole) ? 1 : 0) + 1};
    }

    std::int32_t CellOf(float coordinate) const {
        // Clamped so that far-away (but finite) coordinates cannot overflow the cell index;
        // floor by hand, as std::floor is a long sequence without SSE4.1.
        const float cell = std::min(std::max(coordinate * inverseCellSize, -1e9f), 1e9f);
        const auto truncated = static_cast<std::int32_t>(cell);
        return truncated - (cell < static_cast<float>(truncated) ? 1 : 0);
    }
    struct Cells {
        std::int32_t x0, x1, z0, z1;
    };
    Cells CellsOf(float lowX, float highX, float lowZ, float highZ) const {
        return {CellOf(lowX), CellOf(highX), CellOf(lowZ), CellOf(highZ)};
    }
    Slot& SlotAt(std::int32_t x, std::int32_t z) {
        return slots[static_cast<size_t>((z & (kGridSlots - 1)) * kGridSlots + (x & (kGridSlots - 1)))];
    }
    const Slot& SlotAt(std::int32_t x, std::int32_t z) const {
        return slots[static_cast<size_t>((z & (kGridSlots - 1)) * kGridSlots + (x & (kGridSlots - 1)))];
    }
    bool TooWide(const Cells& cells) const {
        // A region this wide would meet the same slot twice: every item is tested instead.
        const std::int64_t limit = kGridSlots - oversizeCells;
        return std::int64_t{cells.x1} - cells.x0 >= limit || std::int64_t{cells.z1} - cells.z0 >= limit;
    }
    // Pool index of entry `entry` of a slot: block * 16 + lane.
    static std::uint32_t Global(const Slot& slot, std::int32_t entry) {
        return slot.blocks[static_cast<size_t>(entry / kLanes)] * kLanes + static_cast<std::uint32_t>(entry % kLanes);
    }
    // withHit false: the hit record is as it was (a move that kept the payload and the box).
    void WriteEntry(std::uint32_t global, std::int32_t x, std::int32_t z, const Item& item, std::uint32_t tag,
                    std::uint32_t id, bool withHit = true);
    void Place(int id);
    void Unplace(int id);
    // Appends to out[found, ...) the pool index of every entry whose lanes meet [low, high] over
    // x and z (covering `cells`) in its home cell, growing `out` as needed and leaving room for
    // a block's lanes past the end; returns the new end. Wide: the caller runs with AVX2
    // (eight lanes packed with each store).
    template <bool Wide>
    WHIRLWIND_TWIN_INLINE size_t Gather(float lowX, float highX, float lowZ, float highZ, const Cells& cells,
                                        std::vector<std::uint32_t>& out, size_t found) const;
    // Tests the candidates refs[first, found) exactly, Lanes::kWidth at a time, and packs those
    // that touch the sphere to refs[first, ...) and their tags to tags[first, ...); returns how
    // many, and counts in `unsettled` those without an exact box. Both vectors have room for
    // Lanes::kWidth entries past `found`.
    template <typename Lanes>
    WHIRLWIND_TWIN_INLINE size_t ExactPass(std::uint32_t* refs, std::uint32_t* tags, size_t first, size_t found,
                                           Vec3 centre, float radius2, size_t& unsettled) const;
    // The sphere query itself, compiled once for any x86-64 (or other CPU) and, where the
    // compiler can target it, once more for AVX2, picked at run time (QuerySphere): the same
    // operations in the same order, so both give the same bits.
    template <bool Wide>
    WHIRLWIND_TWIN_INLINE SphereHits QuerySphereWith(Vec3 centre, float radius, std::vector<std::uint32_t>& refs,
                                                     std::vector<std::uint32_t>& tags) const;
    // The plain path on its own, so that QuerySphere itself stays a test and a jump (no frame).
    [[gnu::noinline]] SphereHits QuerySpherePlain(Vec3 centre, float radius, std::vector<std::uint32_t>& refs,
                                                  std::vector<std::uint32_t>& tags) const {
        return QuerySphereWith<false>(centre, radius, refs, tags);
    }
#if WHIRLWIND_AVX2_TWIN
    __attribute__((target("avx2"))) SphereHits QuerySphereAvx2(Vec3 centre, float radius,
                                                               std::vector<std::uint32_t>& refs,
                                                               std::vector<std::uint32_t>& tags) const {
        return QuerySphereWith<true>(centre, radius, refs, tags);
    }
#endif

    float cellSize;
    float inverseCellSize;
    double stepsPerUnit;
    int oversizeCells;
    std::vector<Slot> slots;
    std::vector<BroadphaseLanes> pool;  // blocks of any slot
    std::vector<Hit> meta;              // by pool index (block * 16 + lane): what a hit on it hands back
    std::vector<BroadphaseBox> boxes;   // by pool index; open (always touching) for an entry without a box
    std::vector<std::uint32_t> freeBlocks;
    std::vector<Item> items;
    std::vector<Owner> owners;           // by id
    std::vector<std::int32_t> oversize;  // ids
    int liveCount = 0;
    static constexpr size_t kCompactAfter = 512 / kLanes;  // blocks: room for 512 entries
    size_t takenBlocks = 0;                                // blocks given to a slot since the last Compact
    mutable std::vector<std::uint32_t> candidates;         // scratch of the region queries: pool indices
    std::vector<BroadphaseLanes> sparePool;                // Compact's buffers, kept between calls
    std::vector<Hit> spareMeta;
    std::vector<BroadphaseBox> spareBoxes;
};

namespace broadphase_detail {

// Appends first + lane for each set lane of the 16-bit `mask` at `out` (writing sixteen values);
// returns how many.
inline size_t PackNarrow(std::uint32_t* out, unsigned mask, std::uint32_t first) {
    size_t found = 0;
#if defined(__SSE2__)
    for (std::uint32_t quarter = 0; quarter < 4; ++quarter) {
        const unsigned lanes = mask >> (4 * quarter) & 15u;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + found),
                         _mm_add_epi32(_mm_set1_epi32(static_cast<int>(first + 4 * quarter)),
                                       _mm_load_si128(reinterpret_cast<const __m128i*>(kPackedLanes4.lanes[lanes]))));
        found += static_cast<size_t>(kPackedLanes4.count[lanes]);
    }
#else
    for (std::uint32_t lane = 0; lane < 16; ++lane) {
        out[found] = first + lane;
        found += mask >> lane & 1u;
    }
#endif
    return found;
}

#if WHIRLWIND_AVX2_TWIN
// Appends first + lane for each set lane of `mask` at `out` (writing eight values); returns how
// many. Only inlined into the AVX2 twin of the query.
__attribute__((target("avx2"))) inline size_t PackWide(std::uint32_t* out, unsigned mask, std::uint32_t first) {
    _mm256_storeu_si256(
        reinterpret_cast<__m256i*>(out),
        _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(first)),
                         _mm256_load_si256(reinterpret_cast<const __m256i*>(kPackedLanes8.lanes[mask]))));
    return kPackedLanes8.count[mask];
}

// Whether queries may take the AVX2 path: the CPU has it, and tests have not turned it off
// (they run both paths against each other).
inline bool wideAllowed = true;
inline bool WideAvailable() {
    static const bool cpu = __builtin_cpu_supports("avx2");
    return cpu && wideAllowed;
}
#endif

}  // namespace broadphase_detail

template <typename Payload>
template <bool Wide>
size_t Broadphase<Payload>::Gather(float lowX, float highX, float lowZ, float highZ, const Cells& cells,
                                   std::vector<std::uint32_t>& into, size_t found) const {
    const std::int32_t qx0 = cells.x0, qx1 = cells.x1, qz0 = cells.z0, qz1 = cells.z1;
    // Room for every lane of the pool (a query meets each at most once), one block's overrun of
    // the packed stores and the exact pass's spare lanes: checked once, not per cell.
    if (into.size() < found + pool.size() * kLanes + 2 * kLanes)
        into.resize(2 * (found + pool.size() * kLanes + 2 * kLanes));
    std::uint32_t* out = into.data();
    const Span spanX = SpanOf(lowX, highX, qx0), spanZ = SpanOf(lowZ, highZ, qz0);
    constexpr std::int64_t kStep = BroadphaseLanes::kSteps;
#if WHIRLWIND_AVX2_TWIN
    std::conditional_t<Wide, BroadphaseLanes::WideWindow, BroadphaseLanes::Window> window{};
#else
    BroadphaseLanes::Window window{};
#endif
    for (std::int32_t z = qz0; z <= qz1; ++z) {
        const std::int64_t rowShift = kStep * (z - qz0);
        window.SetZ(Clamp16(spanZ.from - rowShift), Clamp16(spanZ.to - rowShift), z == qz0 ? INT16_MIN : 0);
        for (std::int32_t x = qx0; x <= qx1; ++x) {
            const Slot& slot = SlotAt(x, z);
            if (slot.count == 0)
                continue;
            const std::int64_t columnShift = kStep * (x - qx0);
            window.SetX(Clamp16(spanX.from - columnShift), Clamp16(spanX.to - columnShift), x == qx0 ? INT16_MIN : 0);
            const BroadphaseLanes* blockLanes = pool.data();
            const std::uint32_t* blocks = slot.blocks.data();
            const size_t blockCount = slot.blocks.size();
            for (size_t b = 0; b < blockCount; ++b) {
                const std::uint32_t index = blocks[b];
                const std::uint32_t first = index * kLanes;
#if WHIRLWIND_AVX2_TWIN
                if constexpr (Wide) {
                    const unsigned halves = blockLanes[index].MaskWide(window);  // empty lanes never match
                    found += broadphase_detail::PackWide(out + found, halves & 0xffu, first);
                    found += broadphase_detail::PackWide(out + found, halves >> 16 & 0xffu, first + 8);
                } else
#endif
                    found += broadphase_detail::PackNarrow(out + found, blockLanes[index].Mask(window), first);
            }
        }
    }
    return found;
}

template <typename Payload>
template <typename Lanes>
size_t Broadphase<Payload>::ExactPass(std::uint32_t* refs, std::uint32_t* tags, size_t first, size_t found, Vec3 centre,
                                      float radius2, size_t& unsettled) const {
    constexpr size_t kWidth = static_cast<size_t>(Lanes::kWidth);
    // The last group reads whole: its spare lanes repeat the last candidate and are masked off.
    for (size_t i = 0; i < kWidth; ++i)
        refs[found + i] = refs[found - 1];
    const BroadphaseBox* exact = boxes.data();
    // Broadcast by reference: no vector crosses a call that is not built for its width.
    typename Lanes::V cx, cy, cz, limit;
    Lanes::Broadcast(centre.x, cx), Lanes::Broadcast(centre.y, cy), Lanes::Broadcast(centre.z, cz);
    Lanes::Broadcast(radius2, limit);
    size_t kept = first;
    for (size_t k = first; k < found; k += kWidth) {
        const size_t left = found - k;
        const unsigned live = left >= kWidth ? (1u << kWidth) - 1 : (1u << left) - 1;
        typename Lanes::V halfX, tag;
        const unsigned mask =
            broadphase_detail::TouchesSphereLanes<Lanes>(exact, refs + k, cx, cy, cz, limit, halfX, tag) & live;
        unsettled += Lanes::Count(mask & Lanes::OpenMask(halfX));
        // Both write kWidth values at kept <= k: only over candidates already tested.
        Lanes::PackTags(tags + kept, tag, mask);
        kept += Lanes::Pack(refs + kept, refs + k, mask);
    }
    return kept - first;
}

template <typename Payload>
template <typename Visit>
void Broadphase<Payload>::Query(const Aabb& region, Visit&& visit) const {
    if (!region.IsFinite())
        return;
    const auto one = [&](std::int32_t id) {
        const Item& item = items[static_cast<size_t>(id)];
        if (item.bounds.Overlaps(region))
            visit(static_cast<int>(id), owners[static_cast<size_t>(id)].tag, item.bounds,
                  owners[static_cast<size_t>(id)].payload, false);
    };
    for (const std::int32_t id : oversize)
        one(id);
    const Cells cells = CellsOf(region.min.x, region.max.x, region.min.z, region.max.z);
    if (TooWide(cells)) {
        for (size_t id = 0; id < items.size(); ++id)
            if (items[id].live && items[id].oversizeIndex < 0)
                one(static_cast<std::int32_t>(id));
        return;
    }
    // The lanes only pick candidates; the items' own bounds decide.
    const size_t found = Gather<false>(region.min.x, region.max.x, region.min.z, region.max.z, cells, candidates, 0);
    for (size_t k = 0; k < found; ++k)
        one(static_cast<std::int32_t>(meta[candidates[k]].word & Hit::kIdMask));
}

template <typename Payload>
typename Broadphase<Payload>::SphereHits Broadphase<Payload>::QuerySphere(Vec3 centre, float radius,
                                                                          std::vector<std::uint32_t>& refs,
                                                                          std::vector<std::uint32_t>& tags) const {
#if WHIRLWIND_AVX2_TWIN
    if (broadphase_detail::WideAvailable())
        return QuerySphereAvx2(centre, radius, refs, tags);
#endif
    return QuerySpherePlain(centre, radius, refs, tags);
}

template <typename Payload>
template <bool Wide>
typename Broadphase<Payload>::SphereHits Broadphase<Payload>::QuerySphereWith(Vec3 centre, float radius,
                                                                              std::vector<std::uint32_t>& refs,
                                                                              std::vector<std::uint32_t>& tags) const {
    const Aabb region = Aabb::Around(centre, Vec3(radius));
    if (!region.IsFinite())
        return {};
    const float radius2 = radius * radius;
    SphereHits result;
    // One item tested on its own: boxes by their exact test alone, the others by their bounds.
    const auto single = [&](std::int32_t id) {
        const Item& item = items[static_cast<size_t>(id)];
        if (item.hasBox ? !item.box.TouchesSphere(centre, radius) : item.bounds.SquaredDistance(centre) > radius2)
            return;
        if (refs.size() <= result.count)
            refs.resize(2 * result.count + 16);
        if (tags.size() <= result.count)
            tags.resize(2 * result.count + 16);
        refs[result.count] = static_cast<std::uint32_t>(id) | kItemRef;
        tags[result.count++] = owners[static_cast<size_t>(id)].tag;
        result.unsettled += item.hasBox ? 0 : 1;
    };
    for (const std::int32_t id : oversize)
        single(id);
    // The cells of the sphere's square, widened as the lanes' test is.
    const float reach = SphereReach(centre, radius);
    const float lowX = centre.x - reach, highX = centre.x + reach;
    const float lowZ = centre.z - reach, highZ = centre.z + reach;
    const Cells cells = CellsOf(lowX, highX, lowZ, highZ);
    if (TooWide(cells)) {
        for (size_t id = 0; id < items.size(); ++id)
            if (items[id].live && items[id].oversizeIndex < 0)
                single(static_cast<std::int32_t>(id));
        return result;
    }

    // First pass: the entries whose lanes meet the sphere's square, after the hits so far.
    const size_t found = Gather<Wide>(lowX, highX, lowZ, highZ, cells, refs, result.count);
    if (found == result.count)
        return result;
    // Second pass: each candidate's exact box, several candidates at a time; an entry without
    // an exact box always passes (the caller tests its shape).
    if (tags.size() < found + kLanes)
        tags.resize(2 * (found + kLanes));
    size_t unsettled = 0;
#if WHIRLWIND_AVX2_TWIN
    if constexpr (Wide)
        result.count += ExactPass<broadphase_detail::Avx2Lanes>(refs.data(), tags.data(), result.count, found, centre,
                                                                radius2, unsettled);
    else
#endif
        result.count += ExactPass<broadphase_detail::NarrowLanes>(refs.data(), tags.data(), result.count, found, centre,
                                                                  radius2, unsettled);
    result.unsettled += unsettled;
    return result;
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
    Place(id);
}

template <typename Payload>
void Broadphase<Payload>::Move(int id, const Aabb& bounds, const Payload& payload, const OrientedBox* box) {
    assert(Has(id) && "moving an id that is not in the broadphase");
    Item& item = items[static_cast<size_t>(id)];
    Owner& owner = owners[static_cast<size_t>(id)];
    // Only the bounds and the box change in a plain move: the hit records stay unless the
    // payload changed too, or whether the grid tests the box exactly.
    const bool exact = box && BroadphaseBox::Exact(*box);
    const bool hitChanged = !(owner.payload == payload) || item.Exact() != exact;
    owner.payload = payload;
    item.hasBox = box != nullptr;
    if (box)
        item.box = *box;
    if (item.oversizeIndex < 0 && bounds.IsFinite()) {
        const std::int32_t x0 = CellOf(bounds.min.x), x1 = CellOf(bounds.max.x);
        const std::int32_t z0 = CellOf(bounds.min.z), z1 = CellOf(bounds.max.z);
        if (x0 == item.x0 && x1 == item.x1 && z0 == item.z0 && z1 == item.z1) {
            // Same cells (the common case for a small move): rewrite the entries in place.
            item.bounds = bounds;
            size_t k = 0;
            for (std::int32_t z = z0; z <= z1; ++z)
                for (std::int32_t x = x0; x <= x1; ++x, ++k)
                    WriteEntry(item.entries[k], x, z, item, owner.tag, static_cast<std::uint32_t>(id), hitChanged);
            return;
        }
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
void Broadphase<Payload>::WriteEntry(std::uint32_t global, std::int32_t x, std::int32_t z, const Item& item,
                                     std::uint32_t tag, std::uint32_t id, bool withHit) {
    const Aabb coarse = Coarse(item.bounds);
    // Outward rounding; then the once-only marks: below zero exactly when the item starts in an
    // earlier column (row), which the rounding alone could blur at a cell's edge.
    std::int16_t x0 = Clamp16(std::floor(Steps(coarse.min.x, x)));
    std::int16_t z0 = Clamp16(std::floor(Steps(coarse.min.z, z)));
    x0 = x == item.x0 ? std::max<std::int16_t>(x0, 0) : std::min<std::int16_t>(x0, -1);
    z0 = z == item.z0 ? std::max<std::int16_t>(z0, 0) : std::min<std::int16_t>(z0, -1);
    const std::int16_t x1 = Clamp16(std::ceil(Steps(coarse.max.x, x)));
    const std::int16_t z1 = Clamp16(std::ceil(Steps(coarse.max.z, z)));
    pool[global / kLanes].Write(static_cast<int>(global % kLanes), x0, x1, z0, z1);
    const Payload& payload = owners[id].payload;
    const bool exact = item.Exact();
    if (withHit)
        meta[global] = {payload, tag, id | (exact ? 0u : Hit::kNoBox)};
    if (exact)
        boxes[global].Set(item.box, tag, payload);
    else
        boxes[global].SetOpen(coarse.Center(), tag, payload);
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
            if (slot.count % kLanes == 0) {
                if (freeBlocks.empty()) {
                    freeBlocks.push_back(static_cast<std::uint32_t>(pool.size()));
                    pool.emplace_back();
                    meta.resize(pool.size() * kLanes);
                    boxes.resize(pool.size() * kLanes);
                }
                slot.blocks.push_back(freeBlocks.back());
                freeBlocks.pop_back();
                ++takenBlocks;
            }
            item.entries.push_back(Global(slot, slot.count));
            WriteEntry(item.entries.back(), x, z, item, owners[static_cast<size_t>(id)].tag,
                       static_cast<std::uint32_t>(id));
            ++slot.count;
        }
}

template <typename Payload>
void Broadphase<Payload>::Compact() {
    // Entries keep their place within their slot; the slots' block numbers change, and with
    // them the pool index every item keeps of its entries. The copy goes into the buffers the
    // last call left: fresh ones this large would come from the system page by page each time.
    std::vector<BroadphaseLanes>& newPool = sparePool;
    std::vector<Hit>& newMeta = spareMeta;
    std::vector<BroadphaseBox>& newBoxes = spareBoxes;
    size_t used = 0;
    for (const Slot& slot : slots)
        used += slot.blocks.size();
    newPool.resize(used);
    newMeta.resize(used * kLanes);
    newBoxes.resize(used * kLanes);
    std::uint32_t next = 0;
    for (size_t s = 0; s < slots.size(); ++s) {
        Slot& slot = slots[s];
        // This slot's cell, up to wrapping (EntryOf takes any cell that wraps onto the item's).
        const auto x = static_cast<std::int32_t>(s % kGridSlots), z = static_cast<std::int32_t>(s / kGridSlots);
        for (size_t b = 0; b < slot.blocks.size(); ++b) {
            std::uint32_t& block = slot.blocks.data()[b];
            const int used = std::min(kLanes, slot.count - static_cast<int>(b) * kLanes);
            for (int lane = 0; lane < used; ++lane) {
                Item& owner = items[static_cast<size_t>(meta[block * kLanes + static_cast<std::uint32_t>(lane)].Id())];
                owner.entries[owner.EntryOf(x, z)] = next * kLanes + static_cast<std::uint32_t>(lane);
            }
            newPool[next] = pool[block];
            std::copy_n(meta.begin() + static_cast<std::ptrdiff_t>(block * kLanes), kLanes,
                        newMeta.begin() + static_cast<std::ptrdiff_t>(next * kLanes));
            std::copy_n(boxes.begin() + static_cast<std::ptrdiff_t>(block * kLanes), kLanes,
                        newBoxes.begin() + static_cast<std::ptrdiff_t>(next * kLanes));
            block = next++;
        }
    }
    pool.swap(newPool);
    meta.swap(newMeta);
    boxes.swap(newBoxes);
    freeBlocks.clear();
    takenBlocks = 0;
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
            const std::uint32_t gap = item.entries[k];
            assert(static_cast<int>(meta[gap].word & Hit::kIdMask) == id && "broadphase entry not where its item says");
            // The last entry fills the gap, so the slot stays packed; its item learns where it went.
            const std::uint32_t from = Global(slot, slot.count - 1);
            if (gap != from) {
                Item& moved = items[static_cast<size_t>(meta[from].word & Hit::kIdMask)];
                moved.entries[moved.EntryOf(x, z)] = gap;
                pool[gap / kLanes].CopyLane(static_cast<int>(gap % kLanes), pool[from / kLanes],
                                            static_cast<int>(from % kLanes));
                meta[gap] = meta[from];
                boxes[gap] = boxes[from];
            }
            pool[from / kLanes].Clear(static_cast<int>(from % kLanes));
            --slot.count;
            if (slot.count % kLanes == 0) {
                freeBlocks.push_back(slot.blocks.back());
                slot.blocks.pop_back();
            }
        }
    }
}

}  // namespace engine

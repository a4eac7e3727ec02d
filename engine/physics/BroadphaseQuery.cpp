// The broadphase's queries: a region's items by their bounds, and a sphere's by their exact
// boxes, a group of neighbouring entries at a time. The sphere query exists twice, for any
// x86-64 and for AVX2 (picked at run time), the same operations in the same order, so both
// give the same bits; docs/physics.md says how it is laid out and why.
#include "engine/physics/BroadphaseGrid.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <type_traits>

namespace engine {

namespace broadphase_detail {

// For a run of up to Groups * Width entries, by its length: the lanes each of its groups
// takes (a mask), so that listing a short run takes no branch per group.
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

#if WHIRLWIND_AVX2_TWIN
// Eight boxes at a time; only used by code built for AVX2.
struct Avx2Lanes {
    using V = __m256;
    static constexpr int kWidth = 8;
    WHIRLWIND_AVX2_TARGET static void Sub(V& r, const V& a, const V& b) { r = _mm256_sub_ps(a, b); }
    WHIRLWIND_AVX2_TARGET static void Add(V& r, const V& a, const V& b) { r = _mm256_add_ps(a, b); }
    WHIRLWIND_AVX2_TARGET static void Mul(V& r, const V& a, const V& b) { r = _mm256_mul_ps(a, b); }
    WHIRLWIND_AVX2_TARGET static void Abs(V& r, const V& a) { r = _mm256_andnot_ps(_mm256_set1_ps(-0.f), a); }
    WHIRLWIND_AVX2_TARGET static void Max0(V& r, const V& a) { r = _mm256_max_ps(a, _mm256_setzero_ps()); }
    WHIRLWIND_AVX2_TARGET static unsigned LessEqualMask(const V& a, const V& b) {
        return static_cast<unsigned>(_mm256_movemask_ps(_mm256_cmp_ps(a, b, _CMP_LE_OQ)));
    }
    WHIRLWIND_AVX2_TARGET static unsigned OpenMask(const V& halfExtent) {
        return static_cast<unsigned>(
            _mm256_movemask_ps(_mm256_cmp_ps(halfExtent, _mm256_set1_ps(INFINITY), _CMP_EQ_OQ)));
    }
    WHIRLWIND_AVX2_TARGET static void Broadcast(float value, V& out) { out = _mm256_set1_ps(value); }
    WHIRLWIND_AVX2_TARGET static bool AllSet(const V& flags) { return _mm256_movemask_ps(flags) == 255; }
    WHIRLWIND_AVX2_TARGET static size_t Count(unsigned mask) { return static_cast<size_t>(_mm_popcnt_u32(mask)); }
    // The set lanes of mask packed to the front (the rest zero).
    WHIRLWIND_AVX2_TARGET static __m256i Lanes(unsigned mask) {
        return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(kPackedLanes8.lanes[mask])));
    }
    // first + i for each set lane i of mask, packed (eight values written); returns how many.
    WHIRLWIND_AVX2_TARGET static size_t PackIndices(std::uint32_t* out, std::uint32_t first, unsigned mask) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                            _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(first)), Lanes(mask)));
        return Count(mask);
    }
    WHIRLWIND_AVX2_TARGET static void PackTags(std::uint32_t* out, const V& tagField, unsigned mask) {
        const __m256i lanes = Lanes(mask);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                            _mm256_permutevar8x32_epi32(_mm256_castps_si256(tagField), lanes));
    }
    // out[j]: field 4 * q + j of the eight entries from `at` (quarter 2: only its first two).
    WHIRLWIND_AVX2_TARGET static void LoadQuarter(const float* at, int q, V (&out)[4]) {
        const int used = q == 2 ? 2 : 4;
        for (int j = 0; j < used; ++j)
            out[j] = _mm256_loadu_ps(BroadphaseColumns::Field(at, 4 * q + j));
        for (int j = used; j < 4; ++j)
            out[j] = out[1];
    }
};
#endif

}  // namespace broadphase_detail

#if WHIRLWIND_AVX2_TWIN
void Broadphase::Grid::CellsOfWide(float x0, float x1, float z0, float z1, const Level& level,
                                   std::int32_t (&cells)[4]) {
    const __m128 inverse =
        _mm_setr_ps(level.inverseSlotSize, level.inverseSlotSize, level.inverseCellSize, level.inverseCellSize);
    __m128 cell = _mm_mul_ps(_mm_setr_ps(x0, x1, z0, z1), inverse);
    cell = _mm_min_ps(_mm_max_ps(cell, _mm_set1_ps(-1e9f)), _mm_set1_ps(1e9f));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(cells), _mm_cvttps_epi32(_mm_floor_ps(cell)));
}
#endif

template <std::uint32_t Width>
bool Broadphase::Grid::ListRun(GroupList& list, std::uint32_t from, std::uint32_t to) const {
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

template <typename Lanes, bool CountOpen, bool MayTilt>
void Broadphase::Grid::TestGroup(const float* at, std::uint32_t first, unsigned live, Probe<Lanes>& probe) {
    typename Lanes::V halfX, tag;
    const unsigned mask = broadphase_detail::TouchesSphereLanes<Lanes, MayTilt>(at, probe.cx, probe.cy, probe.cz,
                                                                                probe.radius2, halfX, tag) &
                          live;
    if constexpr (CountOpen)
        probe.unsettled += Lanes::Count(mask & Lanes::OpenMask(halfX));
    Lanes::PackTags(probe.tags + probe.found, tag, mask);
    probe.found += Lanes::PackIndices(probe.refs + probe.found, first, mask);
}

template <typename Lanes, bool CountOpen, bool MayTilt>
void Broadphase::Grid::TestRun(std::uint32_t from, std::uint32_t to, Probe<Lanes>& probe) const {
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

template <typename Lanes, bool CountOpen, bool MayTilt>
void Broadphase::Grid::TestGroups(GroupList& list, Probe<Lanes>& probe) const {
    const float* pool = view.pool;
    for (size_t g = 0; g < list.count; ++g)
        TestGroup<Lanes, CountOpen, MayTilt>(pool + list.offset[g], list.first[g], list.live[g], probe);
    list.count = 0;
}

template <bool Wide>
Broadphase::Grid::Span Broadphase::Grid::SpanOf(const Level& level, float lowX, float highX, float lowZ, float highZ) {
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

template <typename Lanes, bool CountOpen, bool MayTilt>
void Broadphase::Grid::ListOrTest(GroupList& list, std::uint32_t from, std::uint32_t to, Probe<Lanes>& probe) const {
    if (!ListRun<Lanes::kWidth>(list, from, to))
        TestRun<Lanes, CountOpen, MayTilt>(from, to, probe);
    else if (list.count + GroupList::kUnrolled > GroupList::kBatch)
        TestGroups<Lanes, CountOpen, MayTilt>(list, probe);
}

template <typename Lanes, bool CountOpen, bool MayTilt>
void Broadphase::Grid::TestRows(const Level& level, const Span& span, Probe<Lanes>& probe) const {
    GroupList list;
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

template <typename Lanes>
void Broadphase::Grid::TestLevels(Vec3 centre, float reach, Probe<Lanes>& probe) const {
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

template <bool Wide>
Broadphase::Grid::SphereHits Broadphase::Grid::QuerySphereWith(Vec3 centre, float radius) const {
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
        probe.tags[probe.found++] = item.tag;
        probe.unsettled += item.hasBox ? 0 : 1;
    }
    // The sphere's square, widened as the exact test's rounding needs.
    TestLevels(centre, SphereReach(centre, radius), probe);
    return {probe.found, probe.unsettled};
}

void Broadphase::Grid::Query(const Aabb& region, std::vector<BroadphaseHit>& hits) const {
    hits.clear();
    if (!region.IsFinite())
        return;
    const auto one = [&](std::int32_t id) {
        if (id < 0)
            return;  // a hole
        const Item& item = items[static_cast<size_t>(id)];
        if (item.bounds.Overlaps(region))
            hits.push_back({static_cast<int>(id), item.tag, false});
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

void Broadphase::Grid::QuerySphere(Vec3 centre, float radius, std::vector<BroadphaseHit>& hits) const {
    assert(std::isfinite(centre.x) && std::isfinite(centre.y) && std::isfinite(centre.z) && std::isfinite(radius) &&
           radius >= 0 && "the caller checks the sphere");
#if WHIRLWIND_AVX2_TWIN
    const SphereHits found = wide && kCpuHasAvx2 ? QuerySphereAvx2(centre, radius) : QuerySpherePlain(centre, radius);
#else
    const SphereHits found = QuerySpherePlain(centre, radius);
#endif
    hits.resize(found.count);
    for (size_t i = 0; i < found.count; ++i) {
        const auto id = entryIds[hitRefs[i]];
        const Item& item = items[static_cast<size_t>(id)];
        // The side list's boxes are tested exactly whatever their axes; the levels' only when
        // the lanes can take them.
        const bool exact = found.unsettled == 0 || (item.level >= 0 ? item.Exact() : item.hasBox);
        hits[i] = {static_cast<int>(id), hitTags[i], exact};
    }
}

Broadphase::Grid::SphereHits Broadphase::Grid::QuerySpherePlain(Vec3 centre, float radius) const {
    return QuerySphereWith<false>(centre, radius);
}

#if WHIRLWIND_AVX2_TWIN
Broadphase::Grid::SphereHits Broadphase::Grid::QuerySphereAvx2(Vec3 centre, float radius) const {
    return QuerySphereWith<true>(centre, radius);
}
#endif

}  // namespace engine

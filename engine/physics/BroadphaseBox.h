// A grid entry's exact oriented box as sixteen fields, and the sphere test on it: the same
// arithmetic, in the same order, as OrientedBox::TouchesSphere (so both always agree). The
// grid keeps each field of its entries in a column of its own (BroadphaseColumns), so a query
// tests a run of neighbouring entries four at a time (SSE2) or eight at a time (AVX2) with one
// load per field, and each lane runs the one-by-one arithmetic.
#pragma once

#include "engine/physics/OrientedBox.h"
#include "engine/physics/PackedLanes.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/physics/Avx2Twin.h"

namespace engine {

struct BroadphaseBox {
    // Four quarters of four fields, in the order the test reads them: the centre and the first
    // half extent; the other two half extents and the x axis's x and z components; then the
    // bits of the entry's tag (which a query packs beside its hits) and whether the box stands
    // upright (two fields unused); last the x axis's y component and the y axis. The z axis is
    // their OrientedBox::ThirdAxis, rebuilt by the test. An upright box (turned about the
    // world's up axis only, as props stand) is tested from the first three quarters alone.
    static constexpr int kFields = 16;
    float f[kFields];
    static constexpr int kCentre = 0;  // fields 0 .. 2
    static constexpr int kHalfX = 3;   // infinite for an open entry
    static constexpr int kTag = 8;
    static constexpr int kUpright = 9;  // all bits set when upright, else zero
    static constexpr int kUnused = 10;  // fields 10 and 11 hold nothing

    // Whether the test can take this box as it is: its z axis is the ThirdAxis of the others.
    // Any other box goes in open and is tested by its owner.
    static bool Exact(const OrientedBox& box) { return box.HasThirdAxis(); }
    // Upright: y is the world's up axis and x lies flat. The local y is then the height over
    // the centre, and x and z take two products each; the test gives the same bits as the
    // general one, whose other products are zeros that change no sum.
    static bool Upright(const OrientedBox& box) {
        return box.axes[0].y == 0 && box.axes[1].x == 0 && box.axes[1].y == 1 && box.axes[1].z == 0;
    }

    void Set(const OrientedBox& box, std::uint32_t tag) {
        const Vec3 x = box.axes[0], y = box.axes[1];
        const float quarters[4][4] = {
            {box.center.x, box.center.y, box.center.z, box.halfExtents.x},
            {box.halfExtents.y, box.halfExtents.z, x.x, x.z},
            {0, 0, 0, 0},  // bits, set below
            {x.y, y.x, y.y, y.z},
        };
        std::memcpy(f, quarters, sizeof f);
        std::memcpy(&f[kTag], &tag, sizeof tag);
        const std::uint32_t upright = Upright(box) ? ~0u : 0u;
        std::memcpy(&f[kUpright], &upright, sizeof upright);
    }
    // An entry without an exact box: infinite half extents, which every sphere touches (the
    // excess is -inf, counted as 0). The caller tests such an item's own shape.
    void SetOpen(Vec3 centre, std::uint32_t tag) {
        OrientedBox box;
        box.center = centre;
        box.halfExtents = Vec3(INFINITY);
        Set(box, tag);
    }
};

// Where the grid keeps its entries' fields: a column a field (the two unused fields have none),
// in pages of kPageLanes positions. A page holds each column's positions one after another,
// kColumnStride floats apart, so that one pointer to a group's first entry and fixed offsets
// reach every field of the group. A group's lanes lie
// in one page; its lanes past the page's end read the 16 floats of room each column keeps
// there, which also put consecutive columns a cache line apart in the cache's sets.
struct BroadphaseColumns {
    static constexpr int kColumns = BroadphaseBox::kFields - 2;
    static constexpr std::uint32_t kPageShift = 12;
    static constexpr std::uint32_t kPageLanes = 1u << kPageShift;
    static constexpr std::uint32_t kColumnStride = kPageLanes + 16;
    static constexpr size_t kPageFloats = static_cast<size_t>(kColumns) * kColumnStride;

    static constexpr int ColumnOf(int field) { return field < BroadphaseBox::kUnused ? field : field - 2; }
    // Where position k's first column lies from the pool's start.
    static size_t Offset(size_t position) { return position + (position >> kPageShift) * (kPageFloats - kPageLanes); }
    // The first position of the page after position k's.
    static size_t PageEnd(size_t position) { return (position | (kPageLanes - 1)) + 1; }
    // Field j of the entry at `at` (what Group gives for it, or for a group it starts).
    static const float* Field(const float* at, int field) {
        return at + static_cast<size_t>(ColumnOf(field)) * kColumnStride;
    }

    const float* pool = nullptr;
    const float* Group(size_t position) const { return pool + Offset(position); }
};

namespace broadphase_detail {

// The lane-wise sphere test on the entries of a group from `at` on (BroadphaseColumns::Group;
// a vector type V of float lanes with its operations in Ops): bit i set when entry first + i touches. The
// arithmetic is OrientedBox::TouchesSphere's, lane by lane. The fields are read a quarter at a
// time; when every box of the group is upright the last quarter is not read at all. Without MayTilt the caller
// knows that every box it counts is upright (lanes it masks off may be anything). `halfX` and
// `tag` get fields kHalfX and kTag (whether a box is open, and the tags to pack).
// Vectors go by reference (results too), so that none is passed between code built for
// different widths.
template <typename Ops, bool MayTilt = true>
WHIRLWIND_TWIN_INLINE unsigned TouchesSphereLanes(const float* at, const typename Ops::V& cx, const typename Ops::V& cy,
                                                  const typename Ops::V& cz, const typename Ops::V& radius2,
                                                  typename Ops::V& halfX, typename Ops::V& tag) {
    using V = typename Ops::V;
    V quad[4], dx, dy, dz, along[3], term, half[3], xx, xz;
    // Centre and first half extent.
    Ops::LoadQuarter(at, 0, quad);
    Ops::Sub(dx, cx, quad[0]), Ops::Sub(dy, cy, quad[1]), Ops::Sub(dz, cz, quad[2]);
    half[0] = quad[3];
    // Half extents 1 and 2, the x axis's x and z components.
    Ops::LoadQuarter(at, 1, quad);
    half[1] = quad[0], half[2] = quad[1];
    xx = quad[2], xz = quad[3];
    // The tag and whether the box is upright.
    Ops::LoadQuarter(at, 2, quad);
    tag = quad[0];
    if (!MayTilt || Ops::AllSet(quad[1])) {
        // x = (xx, 0, xz), y = (0, 1, 0), z = ThirdAxis = (0 - xz, 0, xx): the products with
        // zeros add nothing, so these sums are the general ones but for the sign of a zero,
        // which the absolute value below drops. Along z, dx * (0 - xz) + dz * xx is taken as
        // dz * xx - dx * xz: the same bits, as negating is exact and a difference is the sum
        // with the negated term.
        Ops::Mul(along[0], dx, xx), Ops::Mul(term, dz, xz), Ops::Add(along[0], along[0], term);
        along[1] = dy;
        Ops::Mul(along[2], dz, xx), Ops::Mul(term, dx, xz), Ops::Sub(along[2], along[2], term);
    } else {
        // The x axis's y component and the y axis: quad = (x.y, y.x, y.y, y.z).
        Ops::LoadQuarter(at, 3, quad);
        const V& xy = quad[0];
        const V& yx = quad[1];
        const V& yy = quad[2];
        const V& yz = quad[3];
        // The z axis, OrientedBox::ThirdAxis lane by lane.
        V axisZ[3], product;
        Ops::Mul(axisZ[0], xy, yz), Ops::Mul(product, yy, xz), Ops::Sub(axisZ[0], axisZ[0], product);
        Ops::Mul(axisZ[1], xz, yx), Ops::Mul(product, yz, xx), Ops::Sub(axisZ[1], axisZ[1], product);
        Ops::Mul(axisZ[2], xx, yy), Ops::Mul(product, yx, xy), Ops::Sub(axisZ[2], axisZ[2], product);
        // (dx * axis.x + dy * axis.y) + dz * axis.z, as glm::dot sums.
        Ops::Mul(along[0], dx, xx), Ops::Mul(along[1], dx, yx), Ops::Mul(along[2], dx, axisZ[0]);
        Ops::Mul(term, dy, xy), Ops::Add(along[0], along[0], term);
        Ops::Mul(term, dy, yy), Ops::Add(along[1], along[1], term);
        Ops::Mul(term, dy, axisZ[1]), Ops::Add(along[2], along[2], term);
        Ops::Mul(term, dz, xz), Ops::Add(along[0], along[0], term);
        Ops::Mul(term, dz, yz), Ops::Add(along[1], along[1], term);
        Ops::Mul(term, dz, axisZ[2]), Ops::Add(along[2], along[2], term);
    }
    V sum;
    for (int k = 0; k < 3; ++k) {
        // max(|along| - half, 0) with zero second: a NaN excess counts as 0, as
        // `excess > 0 ? ... : 0` does.
        Ops::Abs(along[k], along[k]), Ops::Sub(along[k], along[k], half[k]), Ops::Max0(along[k], along[k]);
        Ops::Mul(term, along[k], along[k]);
        if (k == 0)
            sum = term;
        else
            Ops::Add(sum, sum, term);
    }
    halfX = half[0];
    return Ops::LessEqualMask(sum, radius2);
}

#if defined(__SSE2__)
// Four boxes a register, for any x86-64.
struct SseLanes {
    using V = __m128;
    static constexpr int kWidth = 4;
    static void Sub(V& r, const V& a, const V& b) { r = _mm_sub_ps(a, b); }
    static void Add(V& r, const V& a, const V& b) { r = _mm_add_ps(a, b); }
    static void Mul(V& r, const V& a, const V& b) { r = _mm_mul_ps(a, b); }
    static void Abs(V& r, const V& a) { r = _mm_andnot_ps(_mm_set1_ps(-0.f), a); }
    static void Max0(V& r, const V& a) { r = _mm_max_ps(a, _mm_setzero_ps()); }
    static unsigned LessEqualMask(const V& a, const V& b) {
        return static_cast<unsigned>(_mm_movemask_ps(_mm_cmple_ps(a, b)));
    }
    static unsigned OpenMask(const V& halfExtent) {
        return static_cast<unsigned>(_mm_movemask_ps(_mm_cmpeq_ps(halfExtent, _mm_set1_ps(INFINITY))));
    }
    static void Broadcast(float value, V& out) { out = _mm_set1_ps(value); }
    static bool AllSet(const V& flags) { return _mm_movemask_ps(flags) == 15; }
    static size_t Count(unsigned mask) { return kPackedLanes4.count[mask]; }
    // first + i for each set lane i of mask, packed (four values written); returns how many.
    static size_t PackIndices(std::uint32_t* out, std::uint32_t first, unsigned mask) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                         _mm_add_epi32(_mm_set1_epi32(static_cast<int>(first)),
                                       _mm_load_si128(reinterpret_cast<const __m128i*>(kPackedLanes4.lanes[mask]))));
        return Count(mask);
    }
    // The tags (field kTag's bits) of the set lanes, packed (four values written).
    static void PackTags(std::uint32_t* out, const V& tagField, unsigned mask) {
        alignas(16) std::uint32_t tag[4];
        _mm_store_ps(reinterpret_cast<float*>(tag), tagField);
        const std::int32_t* lanes = kPackedLanes4.lanes[mask];
        out[0] = tag[lanes[0]], out[1] = tag[lanes[1]], out[2] = tag[lanes[2]], out[3] = tag[lanes[3]];
    }
    // out[j]: field 4 * q + j of the four entries from `at` (quarter 2: only its first two).
    static void LoadQuarter(const float* at, int q, V (&out)[4]) {
        const int used = q == 2 ? 2 : 4;
        for (int j = 0; j < used; ++j)
            out[j] = _mm_loadu_ps(BroadphaseColumns::Field(at, 4 * q + j));
        for (int j = used; j < 4; ++j)
            out[j] = out[1];
    }
};
#endif

// One box at a time, where there is no SSE2.
struct ScalarLanes {
    using V = float;
    static constexpr int kWidth = 1;
    static void Sub(V& r, V a, V b) { r = a - b; }
    static void Add(V& r, V a, V b) { r = a + b; }
    static void Mul(V& r, V a, V b) { r = a * b; }
    static void Abs(V& r, V a) { r = std::abs(a); }
    static void Max0(V& r, V a) { r = a > 0 ? a : 0.f; }
    static unsigned LessEqualMask(V a, V b) { return a <= b ? 1u : 0u; }
    static unsigned OpenMask(V halfExtent) { return halfExtent == INFINITY ? 1u : 0u; }
    static void Broadcast(float value, V& out) { out = value; }
    static bool AllSet(V flags) { return std::signbit(flags); }
    static size_t Count(unsigned mask) { return mask; }
    static size_t PackIndices(std::uint32_t* out, std::uint32_t first, unsigned mask) {
        out[0] = first;
        return mask;
    }
    static void PackTags(std::uint32_t* out, V tagField, unsigned) { std::memcpy(out, &tagField, sizeof *out); }
    static void LoadQuarter(const float* at, int q, V (&out)[4]) {
        const int used = q == 2 ? 2 : 4;
        for (int j = 0; j < used; ++j)
            out[j] = *BroadphaseColumns::Field(at, 4 * q + j);
        for (int j = used; j < 4; ++j)
            out[j] = out[1];
    }
};

#if defined(__SSE2__)
using NarrowLanes = SseLanes;
#else
using NarrowLanes = ScalarLanes;
#endif

}  // namespace broadphase_detail

}  // namespace engine

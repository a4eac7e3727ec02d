// A grid entry's exact oriented box in one cache line, and the sphere test on it: the same
// arithmetic, in the same order, as OrientedBox::TouchesSphere (so both always agree), with
// the three axes done side by side in one SSE2 register.
#pragma once

#include "engine/physics/OrientedBox.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

struct alignas(64) BroadphaseBox {
    // Centre, half extents, then the axes by world component: axis k's component j at
    // 6 + j * 3 + k, so that one load gives component j of all three axes. The last float is
    // zero: four-float loads at offsets 0, 3, 6, 9, 12 stay inside the line and read only
    // ordinary numbers in their unused fourth lane.
    float f[16];

    void Set(const OrientedBox& box) {
        for (int j = 0; j < 3; ++j) {
            f[j] = box.center[j];
            f[3 + j] = box.halfExtents[j];
            for (int k = 0; k < 3; ++k)
                f[6 + j * 3 + k] = box.axes[k][j];
        }
        f[15] = 0;
    }

#if defined(__SSE2__)
    // centre: the sphere's (x, y, z, 0).
    bool TouchesSphere(__m128 centre, float radius2) const {
        const __m128 d = _mm_sub_ps(centre, _mm_loadu_ps(f));  // the point in the box's frame, still unrotated
        const __m128 dx = _mm_shuffle_ps(d, d, _MM_SHUFFLE(0, 0, 0, 0));
        const __m128 dy = _mm_shuffle_ps(d, d, _MM_SHUFFLE(1, 1, 1, 1));
        const __m128 dz = _mm_shuffle_ps(d, d, _MM_SHUFFLE(2, 2, 2, 2));
        // Lane k: dot(d, axis k), summed x, y, z in that order as glm::dot does.
        const __m128 along =
            _mm_add_ps(_mm_add_ps(_mm_mul_ps(dx, _mm_loadu_ps(f + 6)), _mm_mul_ps(dy, _mm_loadu_ps(f + 9))),
                       _mm_mul_ps(dz, _mm_loadu_ps(f + 12)));
        // max(excess, 0) with zero second: a NaN excess counts as 0, as `excess > 0 ? ... : 0` does.
        const __m128 excess =
            _mm_max_ps(_mm_sub_ps(_mm_andnot_ps(_mm_set1_ps(-0.f), along), _mm_loadu_ps(f + 3)), _mm_setzero_ps());
        const __m128 squares = _mm_mul_ps(excess, excess);
        const __m128 sum = _mm_add_ss(_mm_add_ss(squares, _mm_shuffle_ps(squares, squares, _MM_SHUFFLE(1, 1, 1, 1))),
                                      _mm_shuffle_ps(squares, squares, _MM_SHUFFLE(2, 2, 2, 2)));
        return _mm_cvtss_f32(sum) <= radius2;
    }
#endif

    bool TouchesSphere(Vec3 centre, float radius2) const {
        float sum = 0;
        const float d[3] = {centre.x - f[0], centre.y - f[1], centre.z - f[2]};
        for (int k = 0; k < 3; ++k) {
            const float along = d[0] * f[6 + k] + d[1] * f[9 + k] + d[2] * f[12 + k];
            const float excess = std::abs(along) - f[3 + k];
            sum += excess > 0 ? excess * excess : 0.f;
        }
        return sum <= radius2;
    }
};

static_assert(sizeof(BroadphaseBox) == 64, "one exact box per cache line");

}  // namespace engine

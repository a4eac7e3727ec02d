// Private to the broadphase: whether its sphere query also exists compiled for AVX2, picked at
// run time (on x86-64 with GCC or Clang). The tree itself is never built for AVX2, so the game
// runs on any x86-64; the query's entry point carries WHIRLWIND_AVX2_TARGET and the code it
// shares with the plain path is WHIRLWIND_TWIN_INLINE, so that it is built for AVX2 there too.
#pragma once

#if defined(__x86_64__) && defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
#define WHIRLWIND_AVX2_TWIN 1
#include <immintrin.h>
#define WHIRLWIND_TWIN_INLINE __attribute__((always_inline)) inline
// What the twin is built for: AVX2, and POPCNT to count a group's hits (every CPU with AVX2
// has POPCNT, but each has a flag of its own).
#define WHIRLWIND_AVX2_TARGET __attribute__((target("avx2,popcnt")))
namespace engine {
// Whether this CPU has AVX2 (and POPCNT), read once when the program starts. (Before it is
// set, queries take the plain path, which gives the same answers.)
inline const bool kCpuHasAvx2 =
    (__builtin_cpu_init(), __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt"));
}  // namespace engine
#else
#define WHIRLWIND_AVX2_TWIN 0
#define WHIRLWIND_TWIN_INLINE inline
#endif

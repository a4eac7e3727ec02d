// Whether the physics hot paths also exist compiled for AVX2, picked at run time: on x86-64
// with GCC or Clang. The tree itself is never built for AVX2 (the game runs on any x86-64);
// only a few entry points carry WHIRLWIND_AVX2_TARGET (below), and the shared code is forced
// inline into them (WHIRLWIND_TWIN_INLINE) so that it is compiled for AVX2 there too.
#pragma once

#if defined(__x86_64__) && defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
#define WHIRLWIND_AVX2_TWIN 1
#include <immintrin.h>
#define WHIRLWIND_TWIN_INLINE __attribute__((always_inline)) inline
// What the twins are compiled for: AVX2, and POPCNT, whose one-cycle count of a group's hits
// keeps the running count of a query's hits (where each group's hits are written) a short
// chain. Every CPU with AVX2 has POPCNT, but each has a flag of its own.
#define WHIRLWIND_AVX2_TARGET __attribute__((target("avx2,popcnt")))
namespace engine {
// Whether this CPU has AVX2 (and POPCNT), read once when the program starts: a query then pays
// one load for it, not the guard of a function's static. (Before it is set, queries take the
// plain path, which gives the same answers.)
inline const bool kCpuHasAvx2 =
    (__builtin_cpu_init(), __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt"));
}  // namespace engine
#else
#define WHIRLWIND_AVX2_TWIN 0
#define WHIRLWIND_TWIN_INLINE inline
#endif

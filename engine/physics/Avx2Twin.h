// Whether the physics hot paths also exist compiled for AVX2, picked at run time: on x86-64
// with GCC or Clang. The tree itself is never built for AVX2 (the game runs on any x86-64);
// only a few entry points carry __attribute__((target("avx2"))), and the shared code is forced
// inline into them (WHIRLWIND_TWIN_INLINE) so that it is compiled for AVX2 there too.
#pragma once

#if defined(__x86_64__) && defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
#define WHIRLWIND_AVX2_TWIN 1
#include <immintrin.h>
#define WHIRLWIND_TWIN_INLINE __attribute__((always_inline)) inline
namespace engine {
// Whether this CPU has AVX2, read once when the program starts: a query then pays one load for
// it, not the guard of a function's static. (Before it is set, queries take the plain path,
// which gives the same answers.)
inline const bool kCpuHasAvx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
}  // namespace engine
#else
#define WHIRLWIND_AVX2_TWIN 0
#define WHIRLWIND_TWIN_INLINE inline
#endif

// Whether this build may start threads of its own. The browser build runs on the page's one
// thread (no shared memory is served to it), so a piece that would hand work to a worker thread
// does that work at once instead, or in small steps from the frame loop.
#pragma once

namespace engine {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kHasThreads = false;
#else
inline constexpr bool kHasThreads = true;
#endif

}  // namespace engine

// What the renderer did in one frame, for benchmarks, tests and the on-screen counters.
#pragma once

namespace engine {

struct FrameStats {
    int drawCalls = 0;
    long triangles = 0;
    int visibleMeshes = 0;  // instances left after frustum culling
    int culledMeshes = 0;
    int particles = 0;
};

}  // namespace engine

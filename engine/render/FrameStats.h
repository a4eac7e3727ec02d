// What the renderer did in one frame, for benchmarks, tests and the on-screen counters.
#pragma once

namespace engine {

struct FrameStats {
    int drawCalls = 0;
    long triangles = 0;
    int visibleMeshes = 0;  // instances drawn
    int culledMeshes = 0;   // outside the view, or wholly in the fog where they cannot show
    int particles = 0;
};

}  // namespace engine

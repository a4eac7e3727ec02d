// A box of the scene handed to the navmesh bake: walkable ground, or an obstacle whose
// footprint the mesh leaves out.
#pragma once

#include "engine/core/Math.h"

namespace engine {

struct NavMeshBox {
    Vec3 center{0};              // world units
    Vec3 size{1};                // world units, full extents along the box's own axes
    Quat rotation = Identity();  // world rotation
};

}  // namespace engine

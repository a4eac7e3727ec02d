// Scene queries for game code: which colliders are where.
#pragma once

#include "engine/core/Math.h"
#include "engine/physics/LayerMask.h"

#include <vector>

namespace engine {

class Collider;

class Physics {
public:
    // Every enabled collider (enabled component, object active in the hierarchy) that touches
    // the sphere, triggers included, each once, in the order the colliders came into play.
    // Radius 0 finds the colliders that contain the centre. The pointers are valid until the
    // next destroy phase of the frame.
    static std::vector<Collider*> OverlapSphere(Vec3 centre, float radius, LayerMask mask = LayerMask::Everything());

    // The same into a caller's vector (replaced), for per-frame scans without allocation.
    // Returns the number of hits.
    static int OverlapSphereNonAlloc(Vec3 centre, float radius, std::vector<Collider*>& results,
                                     LayerMask mask = LayerMask::Everything());
};

}  // namespace engine

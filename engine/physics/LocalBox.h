// Turns a box given in an object's local space into a world oriented box: shared by box and
// mesh colliders.
#pragma once

#include "engine/core/Transform.h"
#include "engine/physics/OrientedBox.h"

namespace engine {

struct LocalBox {
    // Centre through the full local-to-world matrix; axes from the world rotation; extents from
    // the lossy scale. Exact unless a parent chain mixes rotation with uneven scale (shear),
    // which a box cannot represent.
    static OrientedBox ToWorld(const Transform& transform, Vec3 center, Vec3 size);
};

}  // namespace engine

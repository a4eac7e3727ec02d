// The world-space shape of one collider, as the physics world caches it between moves.
#pragma once

#include "engine/physics/Aabb.h"
#include "engine/physics/CapsuleShape.h"
#include "engine/physics/OrientedBox.h"

namespace engine {

struct WorldShape {
    enum class Kind { Box, Capsule };

    Kind kind = Kind::Box;
    OrientedBox box;         // when kind is Box
    CapsuleShape capsule;    // when kind is Capsule

    static WorldShape Of(const OrientedBox& box) { return {Kind::Box, box, {}}; }
    static WorldShape Of(const CapsuleShape& capsule) { return {Kind::Capsule, {}, capsule}; }

    bool TouchesSphere(Vec3 centre, float radius) const {
        return kind == Kind::Box ? box.TouchesSphere(centre, radius) : capsule.TouchesSphere(centre, radius);
    }
    Aabb Bounds() const { return kind == Kind::Box ? box.Bounds() : capsule.Bounds(); }
};

}  // namespace engine

// The world-space shape of one collider, as the physics world caches it between moves (64
// bytes: the grid keeps a copy beside every entry).
#pragma once

#include "engine/core/Aabb.h"
#include "engine/physics/CapsuleShape.h"
#include "engine/physics/OrientedBox.h"

#include <cstdint>

namespace engine {

struct WorldShape {
    enum class Kind : std::uint8_t { Box, Capsule };

    Kind kind = Kind::Box;
    union {
        OrientedBox box;       // when kind is Box
        CapsuleShape capsule;  // when kind is Capsule
    };

    WorldShape() : box() {}
    static WorldShape Of(const OrientedBox& box) {
        WorldShape shape;
        shape.box = box;
        return shape;
    }
    static WorldShape Of(const CapsuleShape& capsule) {
        WorldShape shape;
        shape.kind = Kind::Capsule;
        shape.capsule = capsule;
        return shape;
    }

    bool TouchesSphere(Vec3 centre, float radius) const {
        return kind == Kind::Box ? box.TouchesSphere(centre, radius) : capsule.TouchesSphere(centre, radius);
    }
    Aabb Bounds() const { return kind == Kind::Box ? box.Bounds() : capsule.Bounds(); }
};

static_assert(sizeof(WorldShape) == 64, "a world shape stays small: the grid copies it per entry");

}  // namespace engine

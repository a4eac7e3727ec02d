// How far, and which way, a moving capsule must go to stop overlapping a solid shape: the
// character controller's push-out step.
#pragma once

#include "engine/physics/CapsuleShape.h"
#include "engine/physics/WorldShape.h"

#include <optional>

namespace engine {

struct Penetration {
    Vec3 normal{0, 1, 0};  // unit, the way out for the capsule
    float depth = 0;       // world units, > 0

    // Nothing when the two only touch or are apart.
    static std::optional<Penetration> Between(const CapsuleShape& mover, const WorldShape& solid);
    static std::optional<Penetration> Between(const CapsuleShape& mover, const OrientedBox& box);
    static std::optional<Penetration> Between(const CapsuleShape& mover, const CapsuleShape& other);
};

}  // namespace engine

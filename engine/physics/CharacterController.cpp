// Collide-and-slide by small steps and push-out. A step is at most half the capsule's radius,
// so from a free position the capsule's core segment cannot reach a box in one step: the
// closest points always tell which side it came from, and thin walls hold at any speed.
#include "engine/physics/CharacterController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Penetration.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr int kResolvePasses = 6;
constexpr float kSeparation = 1e-4f;  // world units left between the capsule and what it was pushed from
constexpr float kMinStep = 1e-3f;

bool IsFinite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

void CharacterController::center(Vec3 value) {
    localCenter = value;
    ShapeChanged();
}

void CharacterController::radius(float value) {
    localRadius = std::max(value, 0.f);
    ShapeChanged();
}

void CharacterController::height(float value) {
    localHeight = std::max(value, 0.f);
    ShapeChanged();
}

CapsuleShape CharacterController::worldCapsule() const {
    // Always upright: the object's rotation turns the centre offset but not the capsule.
    const Vec3 scale = glm::abs(transform().lossyScale());
    const float radius = localRadius * std::max(scale.x, scale.z);
    const float halfSegment = std::max(localHeight * scale.y * 0.5f - radius, 0.f);
    const Vec3 middle = transform().TransformPoint(localCenter);
    return CapsuleShape{middle - Vec3(0, halfSegment, 0), middle + Vec3(0, halfSegment, 0), radius};
}

bool CharacterController::Blocks(const Collider& other) const {
    // Its own object and children move with it: colliding with them would push it forever.
    return !other.isTrigger && collisionMask.Contains(other.gameObject().layer) &&
           !other.transform().IsChildOf(transform());
}

CollisionFlags CharacterController::Classify(Vec3 normal) const {
    const float floorY = std::cos(glm::radians(std::clamp(slopeLimit, 0.f, 90.f)));
    if (normal.y >= floorY && normal.y > 0)
        return CollisionFlags::Below;
    if (normal.y <= -floorY && normal.y < 0)
        return CollisionFlags::Above;
    return CollisionFlags::Sides;
}

bool CharacterController::Resolve(const CapsuleShape& start, Vec3& offset, CollisionFlags& flags) {
    PhysicsWorld& world = *physicsWorld();
    for (int pass = 0; pass < kResolvePasses; ++pass) {
        bool pushed = false;
        const CapsuleShape here = start.Translated(offset);
        world.QueryBounds(here.Bounds(), [&](const Collider& other, const WorldShape& shape) {
            if (&other == this || !Blocks(other))
                return;
            const auto penetration = Penetration::Between(start.Translated(offset), shape);
            if (!penetration)
                return;
            offset += penetration->normal * (penetration->depth + kSeparation);
            flags |= Classify(penetration->normal);
            pushed = true;
        });
        if (!pushed)
            return true;
    }
    // Out of passes: free only if nothing overlaps any more.
    bool free = true;
    const CapsuleShape here = start.Translated(offset);
    world.QueryBounds(here.Bounds(), [&](const Collider& other, const WorldShape& shape) {
        if (free && &other != this && Blocks(other) && Penetration::Between(here, shape))
            free = false;
    });
    return free;
}

bool CharacterController::GroundBelow(const CapsuleShape& capsule) {
    const CapsuleShape probe = capsule.Translated(Vec3(0, -skinWidth, 0));
    bool ground = false;
    physicsWorld()->QueryBounds(probe.Bounds(), [&](const Collider& other, const WorldShape& shape) {
        if (ground || &other == this || !Blocks(other))
            return;
        if (const auto penetration = Penetration::Between(probe, shape))
            ground = Classify(penetration->normal) == CollisionFlags::Below;
    });
    return ground;
}

CollisionFlags CharacterController::Move(Vec3 displacement) {
    if (!isInWorld()) {
        Log::Error("CharacterController.Move on '{}': the controller is disabled or its object inactive",
                   gameObject().name);
        return CollisionFlags::None;
    }
    if (!IsFinite(displacement)) {
        Log::Error("CharacterController.Move on '{}': the displacement is not a finite vector", gameObject().name);
        return CollisionFlags::None;
    }
    const Vec3 startPosition = transform().position();
    const CapsuleShape start = worldCapsule();
    const float stepLength = std::max(start.radius * 0.5f, kMinStep);
    const float length = glm::length(displacement);
    const int steps = std::clamp(static_cast<int>(std::ceil(length / stepLength)), 1, kMaxSteps);
    const Vec3 step = length > steps * stepLength ? displacement * (stepLength / length) : displacement / float(steps);

    CollisionFlags flags = CollisionFlags::None;
    Vec3 offset{0};
    // Something may have moved into the capsule since the last move: get out first.
    if (Resolve(start, offset, flags)) {
        // Between two free positions less than 2 radii apart the core segment keeps clear of
        // every box all the way, so nothing was crossed; a step whose push-outs carried it
        // farther (squeezed between boxes) is refused and the capsule stays where it was free.
        const float maxTravel = std::max(start.radius * 1.5f, kMinStep);
        for (int i = 0; i < steps; ++i) {
            const Vec3 before = offset;
            offset += step;
            if (!Resolve(start, offset, flags) || glm::length(offset - before) > maxTravel) {
                offset = before;
                break;
            }
        }
    }
    if (!HasFlag(flags, CollisionFlags::Below) && GroundBelow(start.Translated(offset)))
        flags |= CollisionFlags::Below;

    transform().position(startPosition + offset);
    lastFlags = flags;
    const float dt = Time::deltaTime();
    lastVelocity = dt > 0 ? offset / dt : Vec3(0);
    return flags;
}

}  // namespace engine

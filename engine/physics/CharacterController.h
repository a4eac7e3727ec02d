// Moves a game object as an upright capsule that slides along solid colliders: the player's
// tornado. Move(displacement) walks the displacement in steps of half the radius, pushing the
// capsule out of every solid (non-trigger) collider on a layer of `collisionMask` after each
// step, so no displacement, however large, carries it through a wall or leaves it inside one.
// The controller is itself a collider: overlap queries find it.
#pragma once

#include "engine/physics/CapsuleShape.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionFlags.h"
#include "engine/physics/LayerMask.h"

namespace engine {

class CharacterController : public Collider {
public:
    // Pieces of one move: at most this many steps; a longer displacement is cut short there.
    static constexpr int kMaxSteps = 4096;

    float skinWidth = 0.08f;  // world units: ground this close below counts as standing on it
    float slopeLimit = 45.f;  // degrees: steeper contacts count as Sides, not Below/Above
    LayerMask collisionMask = LayerMask::Everything();

    Vec3 center() const { return localCenter; }
    void center(Vec3 value);
    float radius() const { return localRadius; }
    void radius(float value);  // local units, > 0; scaled by the larger of the x/z scales
    float height() const { return localHeight; }
    void height(float value);  // local units, end to end; scaled by the y scale

    // Moves by `displacement` (world units), sliding along what it meets; returns what it touched.
    CollisionFlags Move(Vec3 displacement);
    bool isGrounded() const { return HasFlag(lastFlags, CollisionFlags::Below); }
    CollisionFlags collisionFlags() const { return lastFlags; }
    Vec3 velocity() const { return lastVelocity; }  // actual motion of the last Move per second

    CapsuleShape worldCapsule() const;

protected:
    WorldShape ComputeWorldShape() const override { return WorldShape::Of(worldCapsule()); }

private:
    bool Blocks(const Collider& other) const;
    // Pushes the capsule (at `offset` from where it started) out of every solid it overlaps;
    // false if it could not get free.
    bool Resolve(const CapsuleShape& start, Vec3& offset, CollisionFlags& flags);
    CollisionFlags Classify(Vec3 normal) const;
    bool GroundBelow(const CapsuleShape& capsule);

    Vec3 localCenter{0};
    float localRadius = 0.5f;
    float localHeight = 2.f;
    CollisionFlags lastFlags = CollisionFlags::None;
    Vec3 lastVelocity{0};
};

}  // namespace engine

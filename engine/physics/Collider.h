// Base of every collider: a shape on a game object that moves with its transform (position,
// rotation and scale of the whole parent chain). While the component is enabled and its object
// active in the hierarchy, the collider is in the physics world: overlap queries find it and,
// unless it is a trigger, character controllers collide with it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/physics/WorldShape.h"

#include <cstdint>

namespace engine {

class PhysicsWorld;

class Collider : public Component, private TransformListener {
public:
    // Triggers are found by overlap queries like any collider but never block a mover.
    bool isTrigger = false;

    ~Collider() override;

    // The shape in world space as the transform places it now.
    WorldShape worldShape() const { return ComputeWorldShape(); }
    Aabb bounds() const { return ComputeWorldShape().Bounds(); }
    // In the physics world: enabled, on an active object, not destroyed.
    bool isInWorld() const { return proxyId >= 0; }

protected:
    virtual WorldShape ComputeWorldShape() const = 0;
    // Subclasses call this when their local shape (centre, size, radius…) changes.
    void ShapeChanged();
    PhysicsWorld* physicsWorld() const { return world; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void OnTransformChanged() override;

    PhysicsWorld* world = nullptr;  // set while in the world; the world outlives every scene
    int proxyId = -1;
    std::uint32_t serial = 0;  // order of first entry into the world; queries sort by it
    bool listening = false;
};

}  // namespace engine

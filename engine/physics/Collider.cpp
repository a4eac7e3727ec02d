// Joining and leaving the physics world with the component's enabled state, and telling it of
// moves through the transform.
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collider::~Collider() {
    if (world)
        world->Remove(*this);
    if (listening)
        transform().RemoveListener(this);
}

void Collider::OnEnable() {
    PhysicsWorld* target = PhysicsWorld::Get();
    if (!target)
        return;
    transform().AddListener(this);
    listening = true;
    target->Add(*this);
}

void Collider::OnDisable() {
    if (listening) {
        transform().RemoveListener(this);
        listening = false;
    }
    if (world)
        world->Remove(*this);
}

void Collider::ShapeChanged() {
    if (world)
        world->MarkMoved(*this);
}

void Collider::OnTransformChanged() {
    if (world)
        world->MarkMoved(*this);
}

}  // namespace engine

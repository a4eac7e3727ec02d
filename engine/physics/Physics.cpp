// The query facade over the application's physics world.
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

std::vector<Collider*> Physics::OverlapSphere(Vec3 centre, float radius, LayerMask mask) {
    std::vector<Collider*> results;
    OverlapSphereNonAlloc(centre, radius, results, mask);
    return results;
}

int Physics::OverlapSphereNonAlloc(Vec3 centre, float radius, std::vector<Collider*>& results, LayerMask mask) {
    // No world yet means no collider has ever been enabled: nothing to find.
    if (PhysicsWorld* world = PhysicsWorld::Find())
        world->OverlapSphere(centre, radius, mask, results);  // replaces what results held
    else
        results.clear();
    return static_cast<int>(results.size());
}

}  // namespace engine

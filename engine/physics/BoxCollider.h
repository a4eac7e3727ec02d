// A solid or trigger box on a game object: `center` and `size` in the object's local space,
// scaled, rotated and moved by its transform.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    BoxCollider(Vec3 center, Vec3 size) : localCenter(center), localSize(glm::abs(size)) {}

    Vec3 center() const { return localCenter; }
    void center(Vec3 value);
    Vec3 size() const { return localSize; }
    void size(Vec3 value);  // local units; the sign of a component is ignored

protected:
    WorldShape ComputeWorldShape() const override;

private:
    Vec3 localCenter{0};
    Vec3 localSize{1};
};

}  // namespace engine

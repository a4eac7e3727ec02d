// A capsule on a game object: `height` end to end along one local axis, `radius` around it.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    enum class Axis { X = 0, Y = 1, Z = 2 };

    Vec3 center() const { return localCenter; }
    void center(Vec3 value);
    float radius() const { return localRadius; }
    void radius(float value);  // local units, >= 0
    float height() const { return localHeight; }
    void height(float value);  // local units, end to end; less than 2 × radius makes a sphere
    Axis direction() const { return axis; }
    void direction(Axis value);

protected:
    WorldShape ComputeWorldShape() const override;

private:
    Vec3 localCenter{0};
    float localRadius = 0.5f;
    float localHeight = 2.f;
    Axis axis = Axis::Y;
};

}  // namespace engine

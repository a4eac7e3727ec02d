// Builds flat-shaded low-poly meshes from primitives (boxes, cylinders, cones, spheres), each
// placed by its base centre, turned and coloured; the street props are made of these.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <string>

namespace engine {

// Colour of a part: rgb, and whether the renderer's per-object colour tints it.
struct PartColor {
    Vec3 rgb{1};
    float tint = 1;  // 1: multiplied by the object's colour; 0: keeps its own colour
};

class MeshBuilder {
public:
    // base: centre of the part's bottom face; rotation turns the part about that point.
    MeshBuilder& Box(Vec3 base, Vec3 size, PartColor color, Quat rotation = Identity());
    MeshBuilder& Cylinder(Vec3 base, float radius, float height, int sides, PartColor color,
                          Quat rotation = Identity());
    // A cone or frustum: topRadius 0 makes a point.
    MeshBuilder& Cone(Vec3 base, float radius, float topRadius, float height, int sides, PartColor color,
                      Quat rotation = Identity());
    MeshBuilder& Sphere(Vec3 centre, float radius, int rings, int segments, PartColor color);
    // A flat square facing up, centred at `centre`.
    MeshBuilder& Plane(Vec3 centre, Vec2 size, PartColor color);

    std::shared_ptr<Mesh> Build(std::string name);

private:
    // Faces of convex parts, turned so that their normal points away from `inside`.
    void Triangle(Vec3 a, Vec3 b, Vec3 c, Vec3 inside, PartColor color);
    void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 inside, PartColor color);  // a-b-c-d around the face

    Mesh mesh;
};

}  // namespace engine

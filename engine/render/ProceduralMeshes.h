// The engine's built-in low-poly meshes: primitives and the props a city and a harbour need, built once on
// first use. Every mesh has its pivot at the centre of its base, y up, sizes in metres, and
// exact local bounds (Mesh::bounds()) that colliders can take.
#pragma once

#include "engine/render/Mesh.h"

#include <memory>
#include <string_view>

namespace engine {

enum class MeshKind {
    Box,       // 1 × 1 × 1
    Cylinder,  // radius 0.5, height 1
    Cone,      // radius 0.5, height 1
    Sphere,    // diameter 1, resting on the ground
    Plane,     // 1 × 1, facing up, at height 0 (scale it into a ground or a road)
    Tree,
    Car,    // nose towards +z
    House,  // door towards +z
    Tower,
    Bench,
    LampPost,
    Bus,
    Person,
    Hydrant,
    TrafficCone,
    Bin,
    Crate,
    Barrel,
    Bollard,
    Buoy,
    Forklift,        // forks towards +z
    Boat,            // a fishing boat on its cradle, bow towards +z
    Container,       // one shipping container, doors towards -z
    ContainerStack,  // two rows of three containers
    Warehouse,       // doors on both long sides (+z and -z)
    Crane,           // a quay crane, its boom along z
    Lighthouse,
};

inline constexpr int kMeshKindCount = 27;

class ProceduralMeshes {
public:
    static std::shared_ptr<const Mesh> Get(MeshKind kind);
    static std::string_view Name(MeshKind kind);

private:
    static std::shared_ptr<Mesh> Make(MeshKind kind);
};

}  // namespace engine

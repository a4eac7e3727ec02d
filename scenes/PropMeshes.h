// The game's low-poly meshes: the props a city and a harbour need, and the engine's primitives
// under the same names, so that a table of props may use either. Built once on first use;
// every mesh has its pivot at the centre of its base, y up, sizes in metres, and exact local
// bounds (Mesh::bounds()) that colliders can take.
#pragma once

#include "engine/render/Mesh.h"

#include <memory>
#include <string_view>

namespace scenes {

enum class PropMesh {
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

inline constexpr int kPropMeshCount = 27;

class PropMeshes {
public:
    static std::shared_ptr<const engine::Mesh> Get(PropMesh kind);
    static std::string_view Name(PropMesh kind);

private:
    static std::shared_ptr<engine::Mesh> Make(PropMesh kind);
};

}  // namespace scenes

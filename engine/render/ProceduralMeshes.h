// The engine's primitive meshes, built once on first use (what a game's own props look like
// is the game's: it builds them with MeshBuilder). Every mesh has its pivot at the centre of its base, y up, sizes in
// metres, and exact local bounds (Mesh::bounds()) that colliders can take.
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
};

inline constexpr int kMeshKindCount = 5;

class ProceduralMeshes {
public:
    static std::shared_ptr<const Mesh> Get(MeshKind kind);
    static std::string_view Name(MeshKind kind);

private:
    static std::shared_ptr<Mesh> Make(MeshKind kind);
};

}  // namespace engine

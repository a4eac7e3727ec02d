// A triangle mesh with per-vertex colour, shared by every renderer that shows it. Meshes are
// built on the CPU (MeshBuilder, ProceduralMeshes); the GL backend uploads each once.
#pragma once

#include "engine/core/Aabb.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec4 color;  // rgb base colour; a = how much the renderer's colour tints it (0..1)
};

class Mesh {
public:
    std::string name;
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle

    const Aabb& bounds() const { return localBounds; }  // local units, pivot at the origin
    // Call after changing vertices or indices: refreshes the bounds and the revision, which
    // tells the GL backend to upload the mesh again.
    void RecalculateBounds();
    std::uint64_t revision() const { return revisionId; }
    long TriangleCount() const { return static_cast<long>(indices.size() / 3); }

private:
    Aabb localBounds;
    std::uint64_t revisionId = 0;
};

}  // namespace engine

// Mesh bounds.
#include "engine/render/Mesh.h"

namespace engine {

void Mesh::RecalculateBounds() {
    static std::uint64_t nextRevision = 1;  // only ever read on the main thread
    revisionId = nextRevision++;
    if (vertices.empty()) {
        localBounds = {};
        return;
    }
    localBounds = {vertices[0].position, vertices[0].position};
    for (const MeshVertex& vertex : vertices)
        localBounds.Encapsulate(vertex.position);
}

}  // namespace engine

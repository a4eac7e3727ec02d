// Recipes of the engine's primitive meshes, all of tint 1 so that they take the object's colour.
#include "engine/render/ProceduralMeshes.h"

#include "engine/render/MeshBuilder.h"

#include <array>

namespace engine {
namespace {

// Meshes are made on demand: Get looks in a cache with one slot per kind, calls Make when the slot
// is empty and returns shared ownership, so requests for one kind give the same mesh, which the
// render system can batch. The enum's value indexes both the cache and the name table, so a new
// kind must be added to kMeshKindCount, the names and the switch together.
constexpr PartColor kWhite{{1, 1, 1}, 1};

}  // namespace

std::shared_ptr<Mesh> ProceduralMeshes::Make(MeshKind kind) {
    MeshBuilder b;
    switch (kind) {
        case MeshKind::Box:
            return b.Box({0, 0, 0}, Vec3(1), kWhite).Build("Box");
        case MeshKind::Cylinder:
            return b.Cylinder({0, 0, 0}, 0.5f, 1, 12, kWhite).Build("Cylinder");
        case MeshKind::Cone:
            return b.Cone({0, 0, 0}, 0.5f, 0, 1, 12, kWhite).Build("Cone");
        // Centre height 0.5 less radius 0.5 puts the lowest point at 0, on the pivot.
        case MeshKind::Sphere:
            return b.Sphere({0, 0.5f, 0}, 0.5f, 6, 10, kWhite).Build("Sphere");
        case MeshKind::Plane:
            return b.Plane({0, 0, 0}, Vec2(1), kWhite).Build("Plane");
    }
    // Reached when the value matches no enumerator.
    return b.Box({0, 0, 0}, Vec3(1), kWhite).Build("Box");
}

std::shared_ptr<const Mesh> ProceduralMeshes::Get(MeshKind kind) {
    static std::array<std::shared_ptr<const Mesh>, kMeshKindCount> cache;
    auto& slot = cache[static_cast<int>(kind)];
    if (!slot)
        slot = Make(kind);
    return slot;
}

std::string_view ProceduralMeshes::Name(MeshKind kind) {
    static constexpr std::string_view names[kMeshKindCount] = {"Box", "Cylinder", "Cone", "Sphere", "Plane"};
    return names[static_cast<int>(kind)];
}

}  // namespace engine

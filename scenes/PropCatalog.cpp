// Prop kinds and their construction.
#include "scenes/PropCatalog.h"
#include "scenes/PropMeshes.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"
#include "match/ArenaLayers.h"
#include "match/EnemyDestroyer.h"

#include <array>

namespace scenes {
namespace {

using engine::Vec3;
using engine::Vec4;

// Barrels, containers and boats are white: the layouts paint each one with its placement's tint.
const std::array<PropType, 30> kTypes{{
    {PropKind::TrafficCone, "cone", PropMesh::TrafficCone, 1, Vec3(0.6f), Vec4(1, 0.45f, 0.1f, 1)},
    {PropKind::Hydrant, "hydrant", PropMesh::Hydrant, 1, Vec3(0.7f), Vec4(0.85f, 0.15f, 0.12f, 1)},
    {PropKind::Bin, "bin", PropMesh::Bin, 1, Vec3(0.7f), Vec4(0.3f, 0.45f, 0.3f, 1)},
    {PropKind::Person, "person", PropMesh::Person, 1, Vec3(0.9f), Vec4(0.3f, 0.4f, 0.8f, 1)},
    {PropKind::Bench, "bench", PropMesh::Bench, 2, Vec3(1), Vec4(0.55f, 0.38f, 0.22f, 1)},
    {PropKind::Bike, "bike", PropMesh::Cylinder, 2, Vec3(0.25f, 1.0f, 1.6f), Vec4(0.2f, 0.6f, 0.85f, 1)},
    {PropKind::Mailbox, "mailbox", PropMesh::Box, 2, Vec3(0.6f, 1.3f, 0.6f), Vec4(0.15f, 0.3f, 0.75f, 1)},
    {PropKind::Car, "car", PropMesh::Car, 3, Vec3(1), Vec4(0.8f, 0.2f, 0.2f, 1)},
    {PropKind::LampPost, "lamp", PropMesh::LampPost, 3, Vec3(1), Vec4(0.35f, 0.35f, 0.38f, 1)},
    {PropKind::Tree, "tree", PropMesh::Tree, 4, Vec3(1.2f), Vec4(1)},
    {PropKind::Van, "van", PropMesh::Car, 4, Vec3(1.25f, 1.5f, 1.35f), Vec4(0.92f, 0.92f, 0.9f, 1)},
    {PropKind::Bus, "bus", PropMesh::Bus, 5, Vec3(1), Vec4(0.95f, 0.75f, 0.1f, 1)},
    {PropKind::Kiosk, "kiosk", PropMesh::House, 5, Vec3(0.45f, 0.5f, 0.45f), Vec4(0.9f, 0.5f, 0.55f, 1)},
    {PropKind::House, "house", PropMesh::House, 6, Vec3(1), Vec4(0.92f, 0.82f, 0.65f, 1)},
    {PropKind::Block, "block", PropMesh::Tower, 7, Vec3(1.3f, 0.55f, 1.3f), Vec4(0.7f, 0.72f, 0.78f, 1)},
    {PropKind::Tower, "tower", PropMesh::Tower, 8, Vec3(1), Vec4(0.6f, 0.7f, 0.85f, 1)},
    {PropKind::Crate, "crate", PropMesh::Crate, 1, Vec3(0.9f), Vec4(1)},
    {PropKind::Barrel, "barrel", PropMesh::Barrel, 1, Vec3(1), Vec4(1)},
    {PropKind::Bollard, "bollard", PropMesh::Bollard, 1, Vec3(1), Vec4(0.25f, 0.25f, 0.27f, 1)},
    {PropKind::Worker, "worker", PropMesh::Person, 1, Vec3(0.9f), Vec4(1, 0.55f, 0.1f, 1)},
    {PropKind::Buoy, "buoy", PropMesh::Buoy, 2, Vec3(1), Vec4(0.85f, 0.15f, 0.1f, 1)},
    {PropKind::BigCrate, "big crate", PropMesh::Crate, 2, Vec3(1.6f), Vec4(0.9f, 0.85f, 0.8f, 1)},
    {PropKind::Dinghy, "dinghy", PropMesh::Boat, 3, Vec3(0.45f), Vec4(1)},
    {PropKind::Forklift, "forklift", PropMesh::Forklift, 3, Vec3(1), Vec4(0.95f, 0.75f, 0.1f, 1)},
    {PropKind::Container, "container", PropMesh::Container, 4, Vec3(1), Vec4(1)},
    {PropKind::Boat, "boat", PropMesh::Boat, 5, Vec3(1), Vec4(1)},
    {PropKind::ContainerStack, "container stack", PropMesh::ContainerStack, 6, Vec3(1), Vec4(1)},
    {PropKind::Warehouse, "warehouse", PropMesh::Warehouse, 7, Vec3(1), Vec4(0.75f, 0.78f, 0.82f, 1)},
    {PropKind::Crane, "crane", PropMesh::Crane, 8, Vec3(1), Vec4(0.85f, 0.25f, 0.12f, 1)},
    {PropKind::Lighthouse, "lighthouse", PropMesh::Lighthouse, 8, Vec3(1), Vec4(0.85f, 0.12f, 0.1f, 1)},
}};

}  // namespace

// The enum value is used directly as the row number and the row's own kind is not consulted, so
// the table has to keep the order of PropKind. Car, for example, has the value 7 and is the eighth
// row. A kind inserted in the middle of the enum needs its row at the same place.
const PropType& TypeOf(PropKind kind) {
    return kTypes[static_cast<size_t>(kind)];
}

// A view of the constant table, in enum order; it copies nothing and stays valid while the program
// runs.
std::span<const PropType> AllPropTypes() {
    return kTypes;
}

// Builds the prop asleep, from transform to colliders to level, and wakes it as the last step. The
// table's scale goes on the transform, so one mesh serves several kinds: the kiosk is the house at
// 0.45, its 6 unit walls becoming 2.7 wide.
engine::GameObject& CreateProp(PropKind kind, engine::Vec3 position, float yawDegrees, engine::Vec4 tint) {
    const PropType& type = TypeOf(kind);
    auto& prop = engine::GameObject::Create(std::string(type.name));
    // Asleep until the level is set: a prop placed at run time wakes at once, and its wake
    // reads the level into its score value.
    prop.SetActive(false);
    prop.transform().position(position);
    prop.transform().rotation(engine::AngleAxis(yawDegrees, engine::kUp));
    prop.transform().localScale(type.scale);
    // Each level has a physics layer of its own, so that a prop's level can be told from its
    // layer: level 3 lands on the base plus 3. The cast drops fractions, so levels have to be
    // whole numbers to stay apart.
    prop.layer = arena::kPropLayerBase + static_cast<int>(type.level);

    // The colours multiply channel by channel. The default white tint leaves the table's colour as
    // it is, while a white kind such as the container takes the tint unchanged.
    auto& renderer = prop.AddComponent<engine::MeshRenderer>(PropMeshes::Get(type.mesh), type.color * tint);
    // Measured from the mesh just given to the renderer, so the renderer has to come first. Both
    // colliders use the same box and cover the same space.
    const engine::Aabb bounds = renderer.localBounds();
    // The trigger box the scans find, and the solid box of the model that blocks movers.
    prop.AddComponent<engine::BoxCollider>(bounds.Center(), bounds.Size());
    prop.AddComponent<engine::MeshCollider>().SetMeshBounds(bounds.Center(), bounds.Size());
    // Has to be written while the prop sleeps; after the wake below, the score value would already
    // have been read from the component's default level.
    prop.AddComponent<EnemyDestroyer>().lvl = type.level;
    prop.SetActive(true);
    return prop;
}

}  // namespace scenes

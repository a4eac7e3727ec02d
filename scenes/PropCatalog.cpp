// Prop kinds and their construction.
#include "scenes/PropCatalog.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"
#include "match/ArenaLayers.h"
#include "match/EnemyDestroyer.h"

#include <array>

namespace scenes {
namespace {

using engine::MeshKind;
using engine::Vec3;
using engine::Vec4;

// Barrels, containers and boats are white: the layouts paint each one with its placement's tint.
const std::array<PropType, 30> kTypes{{
    {PropKind::TrafficCone, "cone", MeshKind::TrafficCone, 1, Vec3(0.6f), Vec4(1, 0.45f, 0.1f, 1)},
    {PropKind::Hydrant, "hydrant", MeshKind::Hydrant, 1, Vec3(0.7f), Vec4(0.85f, 0.15f, 0.12f, 1)},
    {PropKind::Bin, "bin", MeshKind::Bin, 1, Vec3(0.7f), Vec4(0.3f, 0.45f, 0.3f, 1)},
    {PropKind::Person, "person", MeshKind::Person, 1, Vec3(0.9f), Vec4(0.3f, 0.4f, 0.8f, 1)},
    {PropKind::Bench, "bench", MeshKind::Bench, 2, Vec3(1), Vec4(0.55f, 0.38f, 0.22f, 1)},
    {PropKind::Bike, "bike", MeshKind::Cylinder, 2, Vec3(0.25f, 1.0f, 1.6f), Vec4(0.2f, 0.6f, 0.85f, 1)},
    {PropKind::Mailbox, "mailbox", MeshKind::Box, 2, Vec3(0.6f, 1.3f, 0.6f), Vec4(0.15f, 0.3f, 0.75f, 1)},
    {PropKind::Car, "car", MeshKind::Car, 3, Vec3(1), Vec4(0.8f, 0.2f, 0.2f, 1)},
    {PropKind::LampPost, "lamp", MeshKind::LampPost, 3, Vec3(1), Vec4(0.35f, 0.35f, 0.38f, 1)},
    {PropKind::Tree, "tree", MeshKind::Tree, 4, Vec3(1.2f), Vec4(1)},
    {PropKind::Van, "van", MeshKind::Car, 4, Vec3(1.25f, 1.5f, 1.35f), Vec4(0.92f, 0.92f, 0.9f, 1)},
    {PropKind::Bus, "bus", MeshKind::Bus, 5, Vec3(1), Vec4(0.95f, 0.75f, 0.1f, 1)},
    {PropKind::Kiosk, "kiosk", MeshKind::House, 5, Vec3(0.45f, 0.5f, 0.45f), Vec4(0.9f, 0.5f, 0.55f, 1)},
    {PropKind::House, "house", MeshKind::House, 6, Vec3(1), Vec4(0.92f, 0.82f, 0.65f, 1)},
    {PropKind::Block, "block", MeshKind::Tower, 7, Vec3(1.3f, 0.55f, 1.3f), Vec4(0.7f, 0.72f, 0.78f, 1)},
    {PropKind::Tower, "tower", MeshKind::Tower, 8, Vec3(1), Vec4(0.6f, 0.7f, 0.85f, 1)},
    {PropKind::Crate, "crate", MeshKind::Crate, 1, Vec3(0.9f), Vec4(1)},
    {PropKind::Barrel, "barrel", MeshKind::Barrel, 1, Vec3(1), Vec4(1)},
    {PropKind::Bollard, "bollard", MeshKind::Bollard, 1, Vec3(1), Vec4(0.25f, 0.25f, 0.27f, 1)},
    {PropKind::Worker, "worker", MeshKind::Person, 1, Vec3(0.9f), Vec4(1, 0.55f, 0.1f, 1)},
    {PropKind::Buoy, "buoy", MeshKind::Buoy, 2, Vec3(1), Vec4(0.85f, 0.15f, 0.1f, 1)},
    {PropKind::BigCrate, "big crate", MeshKind::Crate, 2, Vec3(1.6f), Vec4(0.9f, 0.85f, 0.8f, 1)},
    {PropKind::Dinghy, "dinghy", MeshKind::Boat, 3, Vec3(0.45f), Vec4(1)},
    {PropKind::Forklift, "forklift", MeshKind::Forklift, 3, Vec3(1), Vec4(0.95f, 0.75f, 0.1f, 1)},
    {PropKind::Container, "container", MeshKind::Container, 4, Vec3(1), Vec4(1)},
    {PropKind::Boat, "boat", MeshKind::Boat, 5, Vec3(1), Vec4(1)},
    {PropKind::ContainerStack, "container stack", MeshKind::ContainerStack, 6, Vec3(1), Vec4(1)},
    {PropKind::Warehouse, "warehouse", MeshKind::Warehouse, 7, Vec3(1), Vec4(0.75f, 0.78f, 0.82f, 1)},
    {PropKind::Crane, "crane", MeshKind::Crane, 8, Vec3(1), Vec4(0.85f, 0.25f, 0.12f, 1)},
    {PropKind::Lighthouse, "lighthouse", MeshKind::Lighthouse, 8, Vec3(1), Vec4(0.85f, 0.12f, 0.1f, 1)},
}};

}  // namespace

const PropType& TypeOf(PropKind kind) {
    return kTypes[static_cast<size_t>(kind)];
}

std::span<const PropType> AllPropTypes() {
    return kTypes;
}

engine::GameObject& CreateProp(PropKind kind, engine::Vec3 position, float yawDegrees, engine::Vec4 tint) {
    const PropType& type = TypeOf(kind);
    auto& prop = engine::GameObject::Create(std::string(type.name));
    // Asleep until the level is set: a prop placed at run time wakes at once, and its wake
    // reads the level into its score value.
    prop.SetActive(false);
    prop.transform().position(position);
    prop.transform().rotation(engine::AngleAxis(yawDegrees, engine::kUp));
    prop.transform().localScale(type.scale);
    prop.layer = arena::kPropLayerBase + static_cast<int>(type.level);

    auto& renderer = prop.AddComponent<engine::MeshRenderer>(type.mesh, type.color * tint);
    const engine::Bounds bounds = renderer.localBounds();
    // The trigger box the scans find, and the solid box of the model that blocks movers.
    prop.AddComponent<engine::BoxCollider>(bounds.center(), bounds.size());
    prop.AddComponent<engine::MeshCollider>().SetMeshBounds(bounds.center(), bounds.size());
    prop.AddComponent<EnemyDestroyer>().lvl = type.level;
    prop.SetActive(true);
    return prop;
}

}  // namespace scenes

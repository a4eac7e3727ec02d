// The kinds of absorbable props of the arenas: their model, level, size and colour, and the one
// way to place a prop in a scene (model, trigger box and solid mesh collider, level).
#pragma once

#include "engine/core/Math.h"
#include "scenes/PropMeshes.h"

#include <span>
#include <string_view>

namespace engine {
class GameObject;
}

namespace scenes {

enum class PropKind {
    TrafficCone,
    Hydrant,
    Bin,
    Person,  // level 1
    Bench,
    Bike,
    Mailbox,  // level 2
    Car,
    LampPost,  // level 3
    Tree,
    Van,  // level 4
    Bus,
    Kiosk,  // level 5
    House,  // level 6
    Block,  // level 7
    Tower,  // level 8
    // The harbour's own kinds.
    Crate,
    Barrel,
    Bollard,
    Worker,  // level 1
    Buoy,
    BigCrate,  // level 2
    Dinghy,
    Forklift,        // level 3
    Container,       // level 4
    Boat,            // level 5
    ContainerStack,  // level 6
    Warehouse,       // level 7
    Crane,
    Lighthouse,  // level 8
};

struct PropType {
    PropKind kind;
    std::string_view name;
    PropMesh mesh;
    float level;
    engine::Vec3 scale;
    engine::Vec4 color;
};

const PropType& TypeOf(PropKind kind);
std::span<const PropType> AllPropTypes();

// A prop with its pivot at its base, turned by yawDegrees about up.
engine::GameObject& CreateProp(PropKind kind, engine::Vec3 position, float yawDegrees,
                               engine::Vec4 tint = engine::Vec4(1));

}  // namespace scenes

// What an arena is made of, as plain data: its ground, walls, painted flats, decoration, props,
// spawn points and navigation boxes. A layout (CityLayout, HarborLayout) fills one from a fixed
// seed; BuildArena turns it into scene objects and BakeArenaNavigation into the bots' mesh.
#pragma once

#include "engine/core/Math.h"
#include "engine/navigation/NavMeshBox.h"
#include "scenes/PropCatalog.h"
#include "scenes/PropMeshes.h"

#include <string>
#include <vector>

namespace scenes {

struct PropPlacement {
    PropKind kind;
    engine::Vec3 position;  // of the prop's base
    float yawDegrees;
    engine::Vec4 tint{1};  // times the kind's colour: containers and boats come in many
};

// Solid ground the tornadoes drive on: a plane with its top at y = 0 over a box 1 unit deep.
struct GroundPiece {
    engine::Vec3 center;  // on the ground
    engine::Vec2 size;    // x and z extent
    engine::Vec4 colour;
};

// A solid box on the wall layer that keeps every mover in; an invisible one stands where the
// boundary shows as something lower (a quay's edge over the water).
struct WallPiece {
    engine::Vec3 center;  // of the box's base
    engine::Vec3 size;
    engine::Vec4 colour;
    bool visible = true;
};

// A coloured plane without a collider, `lift` above y = 0: roads, grass, painted yards, water.
struct FlatPiece {
    std::string name;
    engine::Vec3 center;
    engine::Vec2 size;
    engine::Vec4 colour;
    float lift;
};

// A model without colliders that nothing can take or touch: quay faces, moored ships.
struct DecorPiece {
    std::string name;
    PropMesh mesh;
    engine::Vec3 position;  // of the model's base
    engine::Vec3 scale;
    float yawDegrees;
    engine::Vec4 colour;
};

struct ArenaPlan {
    std::vector<GroundPiece> ground;
    std::vector<WallPiece> walls;
    std::vector<FlatPiece> flats;
    std::vector<DecorPiece> decor;
    std::vector<PropPlacement> props;
    std::vector<engine::Vec3> spawnPoints;  // the first is where every tornado stands before the match picks one
    // Navigation: where bots may walk, and what they keep out of besides the footprints of the
    // props that ArenaNavigation counts as buildings.
    std::vector<engine::NavMeshBox> walkable;
    std::vector<engine::NavMeshBox> obstacles;
};

}  // namespace scenes

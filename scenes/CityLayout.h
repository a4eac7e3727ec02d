// Where the City's props stand: a fixed grid of roads and blocks, filled from a fixed seed, so
// that the city is the same in every match (the match's own random numbers do not touch it).
#pragma once

#include "engine/core/Math.h"
#include "scenes/PropCatalog.h"

#include <vector>

namespace scenes {

struct PropPlacement {
    PropKind kind;
    engine::Vec3 position;
    float yawDegrees;
};

struct RoadStrip {
    engine::Vec3 center;  // on the ground
    engine::Vec2 size;    // x and z extent
};

struct CityLayout {
    static constexpr float kHalfSize = 110;   // the ground spans [-110, 110] on x and z
    static constexpr float kBlockPitch = 44;  // distance between road centre lines
    static constexpr float kRoadWidth = 10;

    std::vector<PropPlacement> props;
    std::vector<RoadStrip> roads;
    std::vector<engine::Vec3> parks;  // centres of park blocks (grass)
    std::vector<engine::Vec3> spawnPoints;

    static CityLayout Generate(int extraProps);
};

}  // namespace scenes

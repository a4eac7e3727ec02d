// Where the Harbor's props stand: a main quay with warehouses, a container terminal and two
// piers reaching into the water, filled from a fixed seed so that the harbour is the same in
// every match (the match's own random numbers do not touch it).
#pragma once

#include "scenes/ArenaPlan.h"

#include <span>

namespace scenes {

// A rectangle of quay on the x/z plane; everything inside the arena outside these is water.
struct LandRect {
    float minX, maxX, minZ, maxZ;

    bool Contains(float x, float z, float margin = 0) const {
        return x >= minX + margin && x <= maxX - margin && z >= minZ + margin && z <= maxZ - margin;
    }
};

struct HarborLayout {
    static constexpr float kHalfSize = 110;  // the arena spans [-110, 110] on x and z
    static constexpr float kWaterLevel = -0.9f;

    static std::span<const LandRect> Land();
    static bool IsLand(float x, float z, float margin = 0);

    static ArenaPlan Generate();
};

}  // namespace scenes

// Where the City's props stand: a fixed grid of roads and blocks, filled from a fixed seed, so
// that the city is the same in every match (the match's own random numbers do not touch it).
#pragma once

#include "scenes/ArenaPlan.h"

namespace scenes {

struct CityLayout {
    static constexpr float kHalfSize = 110;   // the ground spans [-110, 110] on x and z
    static constexpr float kBlockPitch = 44;  // distance between road centre lines
    static constexpr float kRoadWidth = 10;

    // extraProps: more small street props, spread over the streets (benchmarks).
    static ArenaPlan Generate(int extraProps);
};

}  // namespace scenes

// The game's random numbers, from one seeded generator so that a match can be replayed.
#pragma once

#include <cstdint>

namespace engine {

class Random {
public:
    static void Seed(std::uint64_t seed);
    static int Range(int min, int max);        // uniform in [min, max); min when max <= min
    static float Range(float min, float max);  // uniform in [min, max]
    static float value();                      // uniform in [0, 1]

private:
    static std::uint64_t Next();
};

}  // namespace engine

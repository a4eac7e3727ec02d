// A small fixed-seed generator for arena layouts: a plan must be the same in every match, so it
// never draws from the match's own random numbers.
#pragma once

#include <cstdint>

namespace scenes {

class ArenaRandom {
public:
    explicit ArenaRandom(std::uint64_t seed) : state(seed) {}
    float Next01() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return static_cast<float>((z ^ (z >> 31)) >> 40) / static_cast<float>(1 << 24);
    }
    float Range(float min, float max) { return min + (max - min) * Next01(); }
    int Pick(int count) { return static_cast<int>(Next01() * static_cast<float>(count)) % count; }

private:
    std::uint64_t state;
};

}  // namespace scenes

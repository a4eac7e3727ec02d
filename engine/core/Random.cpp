// A splitmix64 generator: small, fast and the same on every platform, unlike the standard
// library's distributions.
#include "engine/core/Random.h"

namespace engine {
namespace {

std::uint64_t generatorState = 0x2545F4914F6CDD1DULL;

}  // namespace

void Random::Seed(std::uint64_t seed) {
    generatorState = seed;
}

std::uint64_t Random::Next() {
    std::uint64_t z = (generatorState += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

int Random::Range(int min, int max) {
    if (max <= min)
        return min;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(Next() % span));
}

float Random::value() {
    return static_cast<float>(Next() >> 40) / static_cast<float>((1ULL << 24) - 1);
}

float Random::Range(float min, float max) {
    return min + (max - min) * value();
}

}  // namespace engine

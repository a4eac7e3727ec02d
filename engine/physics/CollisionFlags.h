// Which sides of a character's capsule touched something solid during one Move.
#pragma once

#include <cstdint>

namespace engine {

enum class CollisionFlags : std::uint8_t {
    None = 0,
    Sides = 1,  // a wall, or a slope steeper than the controller's slope limit
    Above = 2,  // a ceiling
    Below = 4,  // ground the controller can stand on
};

constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) {
    return a = a | b;
}
constexpr bool HasFlag(CollisionFlags flags, CollisionFlags flag) {
    return (static_cast<std::uint8_t>(flags) & static_cast<std::uint8_t>(flag)) != 0;
}

}  // namespace engine

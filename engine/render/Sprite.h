// The procedural shapes the UI draws with; each is a white shape with soft edges in the sprite
// atlas (SpriteAtlas), tinted by the draw colour.
#pragma once

namespace engine {

enum class Sprite {
    Rectangle,
    RoundedRectangle,  // nine-sliced, corners keep their radius at any size
    Circle,
    Ring,
    Arrow,       // points to +x (right) when not rotated
    SoftShadow,  // nine-sliced blurred rounded rectangle, to put under panels
};

inline constexpr int kSpriteCount = 6;

}  // namespace engine

// Where text sits in its box: a horizontal and a vertical part, as in common UI editors.
#pragma once

namespace engine {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// 0 left, 0.5 centre, 1 right.
inline float HorizontalFactor(TextAlignment alignment) {
    return static_cast<float>(static_cast<int>(alignment) % 3) * 0.5f;
}

// 0 top, 0.5 middle, 1 bottom.
inline float VerticalFactor(TextAlignment alignment) {
    return static_cast<float>(static_cast<int>(alignment) / 3) * 0.5f;
}

}  // namespace engine

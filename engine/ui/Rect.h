// An axis-aligned rectangle in a RectTransform's own units (origin at its pivot, y up).
#pragma once

#include "engine/core/Math.h"

namespace engine {

struct Rect {
    Vec2 min{0};
    Vec2 max{0};

    Vec2 size() const { return max - min; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    Vec2 center() const { return (min + max) * 0.5f; }
    // Edges included, so a point on the border of two touching rectangles hits both.
    bool Contains(Vec2 point) const {
        return point.x >= min.x && point.y >= min.y && point.x <= max.x && point.y <= max.y;
    }
};

}  // namespace engine

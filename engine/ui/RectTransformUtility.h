// Conversions between window pixels and points inside a UI rectangle. For a screen-overlay
// canvas the world is the window in pixels, so the screen point is cast straight along +z onto
// the rectangle's plane (which may be tilted by a rotation) and read in its local units.
#pragma once

#include "engine/core/Math.h"

namespace engine {

class Camera;
class RectTransform;

class RectTransformUtility {
public:
    // Local point relative to the rectangle's pivot, in its own units. False when the point
    // cannot be mapped: the rectangle is seen edge-on or is scaled to nothing, or `camera` is
    // set (only screen-overlay canvases exist, whose events carry no camera).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint, const Camera* camera,
                                                   Vec2& localPoint);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint,
                                             const Camera* camera = nullptr);
    // Window pixels of a local point of the rectangle.
    static Vec2 LocalPointToScreenPoint(const RectTransform& rect, Vec2 localPoint);
};

}  // namespace engine

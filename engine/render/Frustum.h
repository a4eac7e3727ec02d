// The six planes of a camera's view volume, for culling boxes.
#pragma once

#include "engine/core/Aabb.h"
#include "engine/core/Math.h"

namespace engine {

class Frustum {
public:
    // From projection × view (OpenGL depth -1..1).
    explicit Frustum(const Mat4& viewProjection);

    // False only when the box lies wholly outside one plane (a few boxes near the corners pass
    // although outside; that only costs a draw).
    bool Intersects(const Aabb& box) const;

private:
    Vec4 planes[6];  // xyz inward normal, w offset: inside when dot(n, p) + w >= 0
};

}  // namespace engine

// Plane extraction from the view-projection matrix (rows combined, as usual for GL depth).
#include "engine/render/Frustum.h"

namespace engine {

Frustum::Frustum(const Mat4& m) {
    const Vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes[0] = row3 + row0;
    planes[1] = row3 - row0;
    planes[2] = row3 + row1;
    planes[3] = row3 - row1;
    planes[4] = row3 + row2;
    planes[5] = row3 - row2;
    for (Vec4& plane : planes)
        plane /= glm::length(Vec3(plane));
}

bool Frustum::Intersects(const Aabb& box) const {
    for (const Vec4& plane : planes) {
        // The corner furthest along the plane's normal.
        const Vec3 far(plane.x >= 0 ? box.max.x : box.min.x, plane.y >= 0 ? box.max.y : box.min.y,
                       plane.z >= 0 ? box.max.z : box.min.z);
        if (glm::dot(Vec3(plane), far) + plane.w < 0)
            return false;
    }
    return true;
}

}  // namespace engine

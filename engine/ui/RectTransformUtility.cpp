// Screen ↔ rectangle conversions through the rectangle's world matrix.
#include "engine/ui/RectTransformUtility.h"

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace engine {

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint,
                                                              const Camera* camera, Vec2& localPoint) {
    // On this and every other failure localPoint is left untouched.
    if (camera) {
        Log::Error("RectTransformUtility: a camera was given, but UI canvases are screen overlays");
        return false;
    }
    rect.SyncChain();
    const Mat4& toWorld = rect.transform().localToWorldMatrix();
    const Vec3 origin{toWorld[3]};
    const Vec3 xAxis{toWorld[0]};
    const Vec3 yAxis{toWorld[1]};
    // The normal's length is the area one local unit square covers in the world, zero when the
    // scale has collapsed an axis. The tests on it are relative to that area, so a small scale
    // alone doesn't read as edge-on, and the negated comparison rejects NaN too.
    const Vec3 normal = glm::cross(xAxis, yAxis);
    const float area = glm::length(normal);
    // Edge-on or scaled to nothing: no single local point answers.
    if (!(area > 1e-12f) || std::abs(normal.z) < 1e-6f * area)
        return false;
    // The ray (x, y, t) along +z meets the plane origin + a·xAxis + b·yAxis; solve for a, b.
    const Vec3 start{screenPoint, 0};
    const float t = glm::dot(origin - start, normal) / normal.z;
    const Vec3 offset = start + Vec3{0, 0, t} - origin;
    // Least squares on the two axes, which may be scaled or skewed and so need not be unit length
    // or perpendicular. With axes (2, 0, 0) and (0, 2, 0) and offset (10, 6, 0), det is 16 and px,
    // py are 20 and 12, giving the local point (5, 3).
    const float xx = glm::dot(xAxis, xAxis), xy = glm::dot(xAxis, yAxis), yy = glm::dot(yAxis, yAxis);
    const float det = xx * yy - xy * xy;
    const float px = glm::dot(xAxis, offset), py = glm::dot(yAxis, offset);
    const Vec2 local{(yy * px - xy * py) / det, (xx * py - xy * px) / det};
    if (!std::isfinite(local.x) || !std::isfinite(local.y))
        return false;
    localPoint = local;
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint,
                                                        const Camera* camera) {
    Vec2 local;
    // The order matters: local is only set when the conversion succeeds.
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) && rect.rect().Contains(local);
}

Vec2 RectTransformUtility::LocalPointToScreenPoint(const RectTransform& rect, Vec2 localPoint) {
    rect.SyncChain();
    // Dropping z undoes the cast along +z.
    return Vec2(rect.transform().localToWorldMatrix() * Vec4(localPoint, 0, 1));
}

}  // namespace engine

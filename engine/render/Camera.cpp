// Camera matrices and projections; the screen size comes from the render system.
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

// The render system holds plain pointers to cameras, so a destroyed one must not stay in its list.
Camera::~Camera() {
    if (RenderSystem* system = RenderSystem::Find())
        system->Remove(this);
}

void Camera::OnEnable() {
    RenderSystem::Get().Add(this);
}

void Camera::OnDisable() {
    // Also runs while the application shuts down, when there is no render system to ask for.
    if (RenderSystem* system = RenderSystem::Find())
        system->Remove(this);
}

Camera* Camera::main() {
    // The list holds the cameras that OnEnable has added and OnDisable not yet removed, so only
    // the object's own state needs checking here.
    const auto& cameras = RenderSystem::Get().Cameras();
    for (Camera* camera : cameras)
        if (camera->gameObject().activeInHierarchy() && camera->gameObject().CompareTag("MainCamera"))
            return camera;
    for (Camera* camera : cameras)
        if (camera->gameObject().activeInHierarchy())
            return camera;
    return nullptr;
}

int Camera::pixelWidth() const {
    return static_cast<int>(RenderSystem::Get().ScreenSize().x);
}

int Camera::pixelHeight() const {
    return static_cast<int>(RenderSystem::Get().ScreenSize().y);
}

float Camera::aspect() const {
    const Vec2 size = RenderSystem::Get().ScreenSize();
    // A window of no height would divide by zero; a square aspect keeps the projection finite.
    return size.y > 0 ? size.x / size.y : 1;
}

Mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // The inverse of the camera's placement: move by the negated position first, then undo the
    // rotation, whose conjugate is its inverse at unit length. For an unrotated camera at z = -10,
    // the world origin comes out at z = 10.
    return glm::mat4_cast(glm::conjugate(t.rotation())) * glm::translate(Mat4(1), -t.position());
}

Mat4 Camera::projectionMatrix() const {
    // The limits keep the matrix finite: the field of view stays inside 0 to 180 degrees, the near
    // plane above 0 and the far plane beyond the near one, as their difference is a divisor.
    const float fov = std::clamp(fieldOfView, 1e-3f, 179.f);
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    const float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
    return glm::perspectiveLH_NO(glm::radians(fov), aspect(), nearPlane, farPlane);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec3 view = Vec3(worldToCameraMatrix() * Vec4(world, 1));
    const Vec4 clip = projectionMatrix() * Vec4(view, 1);
    // A point in the camera's own plane has no projection; a tiny w keeps it finite and far out.
    const float w = std::abs(clip.w) < 1e-6f ? std::copysign(1e-6f, clip.w) : clip.w;
    const Vec2 ndc = Vec2(clip) / w;
    const Vec2 size = RenderSystem::Get().ScreenSize();
    // Maps -1..1 to 0..size, so 0 on a 1280-pixel width is 640. The depth is view.z, not the
    // projected depth, which is what ScreenToWorldPoint takes back.
    return {(ndc.x * 0.5f + 0.5f) * size.x, (ndc.y * 0.5f + 0.5f) * size.y, view.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Vec2 size = RenderSystem::Get().ScreenSize();
    // Clamped as in projectionMatrix, so that both directions of the conversion agree. Half the
    // view's height at depth z is tanHalf * z: at 60 degrees and depth 10, about 5.77 units.
    const float tanHalf = std::tan(glm::radians(std::clamp(fieldOfView, 1e-3f, 179.f)) * 0.5f);
    const Vec2 ndc(size.x > 0 ? screen.x / size.x * 2 - 1 : 0, size.y > 0 ? screen.y / size.y * 2 - 1 : 0);
    const Vec3 view(ndc.x * tanHalf * aspect() * screen.z, ndc.y * tanHalf * screen.z, screen.z);
    return transform().position() + transform().rotation() * view;
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    const Vec3 origin = ScreenToWorldPoint({screen, nearClipPlane});
    // The same pixel one unit deeper; the line through both points is the ray, whatever length
    // their difference has.
    const Vec3 far = ScreenToWorldPoint({screen, nearClipPlane + 1});
    return {origin, glm::normalize(far - origin)};
}

}  // namespace engine

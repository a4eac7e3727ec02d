// A perspective camera looking along its object's forward (+z), y up. The main camera draws
// the 3D view; game code projects between world and screen through it. Screen points are
// window pixels from the bottom-left corner, with z the depth in world units along the view.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
};

class Camera : public Component {
public:
    ~Camera() override;

    float fieldOfView = 60;      // vertical, degrees, (0, 180)
    float nearClipPlane = 0.3f;  // world units, > 0
    float farClipPlane = 1000;   // world units, > nearClipPlane
    Vec4 backgroundColor{0.68f, 0.8f, 0.92f, 1};

    // The first enabled camera on an active object tagged "MainCamera", else the first enabled
    // camera; nullptr when there is none.
    static Camera* main();

    int pixelWidth() const;  // the window's (or, headless, the options') size in pixels
    int pixelHeight() const;
    float aspect() const;

    Mat4 worldToCameraMatrix() const;  // view matrix: position and rotation only, no scale
    Mat4 projectionMatrix() const;     // left-handed, depth -1..1

    // x, y in pixels from the bottom-left; z = distance in front of the camera along its view
    // axis (negative: behind it, where x and y come out mirrored through the screen centre).
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // The world point at pixel (x, y) and depth z in front of the camera.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    // From the near plane through pixel (x, y).
    Ray ScreenPointToRay(Vec2 screen) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine

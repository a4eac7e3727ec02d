// Something that draws UI each frame (a canvas). Registered with RenderSystem::AddUiDrawer; the
// render system draws the 3D scene, then calls every drawer in registration order.
#pragma once

namespace engine {

class UiPainter;

class UiDrawer {
public:
    virtual void DrawUi(UiPainter& painter) = 0;

protected:
    ~UiDrawer() = default;
};

}  // namespace engine

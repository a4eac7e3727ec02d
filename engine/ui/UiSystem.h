// Keeps the enabled canvases, lays their rectangles out for the current window and draws them
// after the 3D view (as a UI drawer of the render system). The walk order is the draw order:
// canvases by sorting order, then each hierarchy depth first, parents before children,
// siblings in order; whatever is drawn later lies on top.
#pragma once

#include "engine/core/FrameSystem.h"
#include "engine/core/Math.h"
#include "engine/render/UiDrawer.h"
#include "engine/ui/Graphic.h"

#include <functional>
#include <vector>

namespace engine {

class Canvas;
class GameObject;

// What the walk knows about the groups above a graphic.
struct UiWalkState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    const Canvas* canvas = nullptr;
};

class UiSystem : public FrameSystem, public UiDrawer {
public:
    // The application's UI, added (and hooked to the render system) on first use. Call it
    // outside the frame systems' hooks, as components do when they wake.
    static UiSystem& Get();
    // The UI if it exists; nullptr also while the application is shutting down.
    static UiSystem* Find();

    // Window pixels the UI lays out for: what the painter drew last, else the input's window size.
    static Vec2 ScreenSize();

    // Window pixels along the bottom kept for a strip of the platform's own (an ad banner):
    // canvases lay out above it unless they cover it themselves. 0 by default.
    static void ReserveBottom(float pixels);
    static float ReservedBottom();

    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);
    // Enabled canvases, lowest sorting order first (ties keep their registration order).
    std::vector<Canvas*> Canvases() const;

    // Fits every canvas to the window and brings every rectangle's Transform up to date.
    void LayoutAll();
    // Every active, enabled graphic in draw order.
    void ForEachGraphic(const std::function<void(Graphic&, const UiWalkState&)>& visit) const;

    void DrawUi(UiPainter& painter) override;

private:
    void Walk(GameObject& object, UiWalkState state,
              const std::function<void(Graphic&, const UiWalkState&)>& visit) const;

    std::vector<Canvas*> canvases;
    Vec2 drawnSize{0};
    float reservedBottom = 0;
};

}  // namespace engine

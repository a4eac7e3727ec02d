// The layout rectangle of a UI element: anchors in its parent's rectangle, a pivot, a size and a
// position relative to the anchors, as in common UI editors. Rotation and scale are those of the
// object's Transform; the rectangle writes the Transform's local position from the anchored
// position, and a position written straight into the Transform (say, dragging to a screen point)
// is taken over as the new anchored position.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

#include <array>

namespace engine {

class Canvas;

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f};  // share of the parent's rectangle, (0, 0) bottom-left .. (1, 1) top-right
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};     // share of this rectangle that its position refers to
    Vec2 sizeDelta{100};  // size beyond the distance between the anchors (= size for point anchors)

    // The pivot's offset from the anchors' reference point, in the parent's units.
    Vec2 anchoredPosition() const;
    void anchoredPosition(Vec2 value);

    // This rectangle in its own units, relative to its pivot.
    Rect rect() const;
    Vec2 size() const { return rect().size(); }

    // Anchors at the parent's corners and no size delta: fills the parent.
    void Stretch();
    // Point anchors and pivot at `anchor` of the parent, the given size and position.
    void Place(Vec2 anchor, Vec2 size, Vec2 position = Vec2{0});

    // World corners bottom-left, top-left, top-right, bottom-right (for an overlay canvas the
    // world is the window in pixels).
    std::array<Vec3, 4> WorldCorners() const;

    // The RectTransform of the parent object, if it has one.
    RectTransform* ParentRect() const;
    // The nearest canvas at or above this element.
    Canvas* canvas() const;

    // Writes the anchored position into the Transform of this element and of every rectangle
    // above it, so that world matrices are current. The UI does this before events and drawing.
    void SyncChain() const;
    // Brings this rectangle's Transform in line with its parent's current rectangle.
    void Sync() const;

private:
    Vec2 AnchorReference(const Rect& parent) const;
    Rect ParentRectOrEmpty() const;
    void Adopt() const;

    // The anchored position is the truth; writtenLocal is what Sync last put into the Transform
    // and anchorRef the reference it used, so a foreign write can be told apart and taken over.
    // A new rectangle treats its object's local position as its anchored position.
    mutable Vec2 anchoredPos{0};
    mutable Vec3 writtenLocal{0};
    mutable Vec2 anchorRef{0};
};

}  // namespace engine

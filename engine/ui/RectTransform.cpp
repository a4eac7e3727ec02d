// Rectangle layout against the parent rectangle.
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

RectTransform* RectTransform::ParentRect() const {
    Transform* parent = transform().parent();
    return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const {
    for (Transform* at = &transform(); at; at = at->parent())
        if (Canvas* found = at->gameObject().GetComponent<Canvas>())
            return found;
    return nullptr;
}

Rect RectTransform::ParentRectOrEmpty() const {
    const RectTransform* parent = ParentRect();
    return parent ? parent->rect() : Rect{};
}

// The pivot picks the point between the two anchors. With a parent spanning -200 to 200, anchors
// at 0.25 and 0.75 lie at -100 and 100, so a pivot of 0 refers to -100 and 0.5 to 0. With point
// anchors the pivot drops out.
Vec2 RectTransform::AnchorReference(const Rect& parent) const {
    const Vec2 anchorMinPos = parent.min + parent.size() * anchorMin;
    const Vec2 anchorMaxPos = parent.min + parent.size() * anchorMax;
    return anchorMinPos + (anchorMaxPos - anchorMinPos) * pivot;
}

Rect RectTransform::rect() const {
    // A parent 400 wide, anchors 0 to 1 and a sizeDelta of -20 give a width of 380, or -190 to 190
    // around a centred pivot. Sizes come from the parents' rectangles, not from any Transform.
    const Vec2 size = ParentRectOrEmpty().size() * (anchorMax - anchorMin) + sizeDelta;
    Rect own;
    own.min = -size * pivot;
    own.max = own.min + size;
    return own;
}

void RectTransform::Adopt() const {
    const Vec3 local = transform().localPosition();
    if (local == writtenLocal)
        return;
    // Uses the reference of the last Sync: with anchorRef 100, a foreign write of 150 becomes an
    // anchored position of 50.
    anchoredPos = Vec2(local) - anchorRef;
    writtenLocal = local;
}

Vec2 RectTransform::anchoredPosition() const {
    Adopt();
    return anchoredPos;
}

void RectTransform::anchoredPosition(Vec2 value) {
    // Takes a foreign write over before replacing it; otherwise the Adopt inside Sync would still
    // see it and overwrite the new value.
    Adopt();
    anchoredPos = value;
    Sync();
}

void RectTransform::Sync() const {
    // Must precede the new anchorRef, since Adopt subtracts the old one.
    Adopt();
    anchorRef = AnchorReference(ParentRectOrEmpty());
    const Vec3 local{anchorRef + anchoredPos, transform().localPosition().z};
    if (local != transform().localPosition())
        transform().localPosition(local);
    writtenLocal = local;
}

void RectTransform::SyncChain() const {
    // Parents go first, so the root canvas has been fitted before any rectangle below it reads its
    // parent's size. A canvas with a parent rectangle is laid out like any other element.
    if (RectTransform* parent = ParentRect())
        parent->SyncChain();
    if (Canvas* own = gameObject().GetComponent<Canvas>(); own && !ParentRect())
        own->FitScreen();
    Sync();
}

void RectTransform::Stretch() {
    anchorMin = Vec2{0};
    anchorMax = Vec2{1};
    sizeDelta = Vec2{0};
    anchoredPosition(Vec2{0});
}

void RectTransform::Place(Vec2 anchor, Vec2 size, Vec2 position) {
    // One value for all three makes the position an inset from the matching corner: anchor (1, 1)
    // with position (-20, -20) keeps the top-right corner 20 units inside the parent's.
    anchorMin = anchorMax = pivot = anchor;
    sizeDelta = size;
    anchoredPosition(position);
}

std::array<Vec3, 4> RectTransform::WorldCorners() const {
    const Rect own = rect();
    const Mat4& toWorld = transform().localToWorldMatrix();
    const Vec2 local[4] = {own.min, {own.min.x, own.max.y}, own.max, {own.max.x, own.min.y}};
    std::array<Vec3, 4> corners;
    for (int i = 0; i < 4; ++i)
        corners[static_cast<size_t>(i)] = Vec3(toWorld * Vec4(local[i], 0, 1));
    return corners;
}

}  // namespace engine
